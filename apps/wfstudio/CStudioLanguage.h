#pragma once
// The language wfstudio speaks. Its texts are written in Chinese; English
// comes from the translation built from translations/wfstudio_en.ts and
// embedded in the program, so that a build tree needs no installed files.
// Qt's own texts (standard buttons, the file dialog) follow: Chinese from
// Qt's installed translations, English as Qt writes them.
//
// The choice: --lang zh|en on the command line, else the locale of the
// messages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG): Chinese for a Chinese
// locale and for none at all (the C locale, where the program has always
// spoken its source language), English for any other.
#include <QLocale>
#include <QString>
#include <QTranslator>

#include <memory>
#include <optional>

class CStudioLanguage {
public:
    enum class Lang { Chinese, English };

    // "zh" or "en" (letter case ignored); nothing for any other value.
    static std::optional<Lang> Parse(const QString& name);
    // The language for the first of the locale's interface languages.
    static Lang FromLocale(const QLocale& locale);
    // What --lang names, else what the system's locale asks for.
    static Lang Choose(const std::optional<Lang>& requested);

    // Installs the translators of lang into the application and sets the
    // default locale to match; they are removed when this object goes.
    // False when the English translation cannot be loaded (a build without
    // its resource), in which case the texts stay Chinese.
    bool Install(Lang lang);
    ~CStudioLanguage();

private:
    void Remove();

    std::unique_ptr<QTranslator> m_own;
    std::unique_ptr<QTranslator> m_qt;
};
