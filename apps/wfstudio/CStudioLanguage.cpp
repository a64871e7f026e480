/*
 * Picks the interface language and puts the matching translators into the application. Parse reads
 * the option, FromLocale judges a locale, and Choose takes the first when it is given and the
 * second otherwise. Install then replaces whatever an earlier Install left. The object owns its
 * translators, so it must live as long as the texts are needed.
 */
#include "CStudioLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>

std::optional<CStudioLanguage::Lang> CStudioLanguage::Parse(const QString& name) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("zh")) return Lang::Chinese;
    if (n == QLatin1String("en")) return Lang::English;
    return std::nullopt;
}

CStudioLanguage::Lang CStudioLanguage::FromLocale(const QLocale& locale) {
    // uiLanguages() reads the message locale, which may differ from the
    // locale of numbers and dates that QLocale::language() reports.
    const QStringList languages = locale.uiLanguages();
    // A locale that lists no interface languages is judged by its own language instead.
    const QLocale first = languages.isEmpty() ? locale : QLocale(languages.front());
    switch (first.language()) {
    case QLocale::Chinese:
    case QLocale::C: return Lang::Chinese;
    default: return Lang::English;
    }
}

CStudioLanguage::Lang CStudioLanguage::Choose(const std::optional<Lang>& requested) {
    return requested ? *requested : FromLocale(QLocale::system());
}

bool CStudioLanguage::Install(Lang lang) {
    // A second call must not stack its translators on those of the first.
    Remove();
    bool ok = true;
    if (lang == Lang::English) {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_own = std::make_unique<QTranslator>();
        ok = m_own->load(QStringLiteral(":/i18n/wfstudio_en.qm"));
        if (ok) QCoreApplication::installTranslator(m_own.get());
        else m_own.reset();
    } else {
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        // Qt's standard buttons and dialogs, when Qt's translations are
        // installed (else they stay English).
        m_qt = std::make_unique<QTranslator>();
        // QLocale() is the default locale set just above, so that call has to come first.
        if (m_qt->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(m_qt.get());
        else m_qt.reset();
    }
    return ok;
}

void CStudioLanguage::Remove() {
    for (auto* t : {&m_own, &m_qt}) {
        // Taken out of the application before it is freed, so the application holds no dangling
        // pointer.
        if (*t) QCoreApplication::removeTranslator(t->get());
        t->reset();
    }
}

CStudioLanguage::~CStudioLanguage() { Remove(); }
