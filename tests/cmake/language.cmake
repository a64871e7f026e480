# wfstudio's languages: the window offscreen in English and Chinese, and
# the locale's choice in processes of their own with LANG set.
if(TARGET test_studio_language)
  target_sources(test_studio_language PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/StudioFixture.cpp
                                              ${CMAKE_CURRENT_SOURCE_DIR}/support/VisibleTexts.cpp)
  target_link_libraries(test_studio_language PRIVATE wfstudio_core Qt6::Test)
  foreach(locale en_US.UTF-8:en zh_CN.UTF-8:zh)
    string(REPLACE ":" ";" pair ${locale})
    list(GET pair 0 lang_env)
    list(GET pair 1 expected)
    add_test(NAME StudioLanguage.Locale_${expected}
      COMMAND test_studio_language --gtest_filter=StudioLanguage.TheLocaleChoosesWithoutLang
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    # Empty variables count as unset: LANG alone decides.
    set_tests_properties(StudioLanguage.Locale_${expected} PROPERTIES
      ENVIRONMENT "${WF_TEST_ENV};LANG=${lang_env};LC_ALL=;LC_MESSAGES=;LANGUAGE=;WF_EXPECT_LANG=${expected}"
      FAIL_REGULAR_EXPRESSION "SKIPPED")
  endforeach()
endif()

# The program in English in a real X server, beside the other X server
# tests (tests/cmake/studio.cmake makes the screen grabber).
if(TARGET wfstudio)
  wf_studio_x11_test(StudioX11.EnglishMenusFromTheKeyboard studio-lang-x11.sh 120 SLOW)
endif()

# The .ts holds every text of the sources, each with its English, and
# nothing else.
add_test(NAME StudioTranslations.EveryTextHasItsEnglishAndNoneIsObsolete
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/check-translations.sh $<TARGET_FILE:Qt6::lupdate>
          ${Qt6LinguistTools_DIR}/GenerateLUpdateProject.cmake
          ${CMAKE_BINARY_DIR}/apps/wfstudio/.lupdate/wfstudio_project.cmake ${WF_STUDIO_TS}
          ${WF_STUDIO_LUPDATE_OPTIONS})

# A language the program does not speak: a message naming it and status 2,
# before any display is asked for.
add_test(NAME StudioCommandLine.UnknownLanguageIsRefused
  COMMAND bash -c "s=0; e=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb \"$0\" --lang fr 2>&1 >/dev/null) || s=$?; \
    [[ $s == 2 && $e == *'unknown language \"fr\"'* ]] || { echo \"status $s: $e\"; exit 1; }"
  $<TARGET_FILE:wfstudio>)
