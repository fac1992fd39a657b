// SPDX-License-Identifier: MIT
// The localization guide's example: the language is chosen when a pass is loaded, from the
// default locale's interface languages; values are formatted with the default locale when read.
#include <Ticova/pass.h>

#include <QGuiApplication>
#include <QLocale>
#include <QTextStream>

#include <memory>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QString fileName = QString::fromLocal8Bit(argv[1]);
    QTextStream out(stdout);

    //! [language]
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    std::unique_ptr<Ticova::Pass> pass(Ticova::Pass::fromFile(fileName)); // reads de.lproj/pass.strings
    const Ticova::Field departure = pass->field(QStringLiteral("departure"));
    out << departure.label() << ": " << departure.valueDisplayString() << '\n'; // "Abfahrt: 08:15"
    //! [language]

    //! [formatting]
    const Ticova::Field fare = pass->field(QStringLiteral("fare"));
    out << fare.valueDisplayString() << '\n'; // "89,90 EUR" under the German locale
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    out << fare.valueDisplayString() << '\n'; // formatted anew: "EUR89.90"; the label stays German
    //! [formatting]

    //! [lookup]
    const QString raw = pass->rawValue(QStringLiteral("description")).toString(); // as written
    out << raw << " -> " << pass->lookupMessage(raw) << '\n';
    //! [lookup]

    //! [datetime]
    const QVariant value = departure.value();
    if (value.typeId() == QMetaType::QDateTime)
        out << "UTC offset " << value.toDateTime().offsetFromUtc() << " s\n"; // as written in the pass
    //! [datetime]

    return pass->description() == raw ? 1 : 0;
}
