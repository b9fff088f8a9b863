#include "store/ProductsTable.h"
#include "store/postgres/ServerBackup.h"
#include "app/ui/BackupCommands.h"
#include "app/ui/DatabaseSettingsWindow.h"
#include "support/ContextFixture.h"
#include "support/FindControl.h"
#include "support/PrivatePostgresServer.h"
#include "support/QueryRows.h"
#include "support/TestServerDatabase.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QLineEdit>
#include <QPushButton>

// Which database the program opens: data.db, or the server DatabaseUrl names.

namespace {

using DatabaseChoiceTest = ContextFixture;

TEST_F(DatabaseChoiceTest, AServerUrlOpensTheServerWithTheProgramsTablesAndNoDataFile)
{
    TestServerDatabase server;
    if (!server.available())
        GTEST_SKIP() << server.reason().toStdString();
    writeSettings({QStringLiteral("DatabaseUrl=") + server.url(), QStringLiteral("TillName=Till 2")});
    AppContext& context = startContext();
    EXPECT_EQ(context.SQLConnection1().path(), server.url());
    EXPECT_EQ(context.tillName(), QStringLiteral("Till 2"));
    EXPECT_TRUE(context.SQLConnection1().Query(QStringLiteral("SELECT count(*) FROM odemeler;")).ok);
    EXPECT_FALSE(QFile::exists(dataFile(QStringLiteral("data.db"))));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(DatabaseChoiceTest, OnAServerBackupAndRestoreGoThroughPgDumpAndPgRestore)
{
    TestServerDatabase server;
    if (!server.available())
        GTEST_SKIP() << server.reason().toStdString();
    writeSettings({QStringLiteral("DatabaseUrl=") + server.url()});
    AppContext& context = startContext();
    Database& db = context.SQLConnection1();
    const auto products = [&db] { return QueryRows(db, QStringLiteral("SELECT barkod FROM urunler order by id;")); };
    ASSERT_TRUE(ProductsTable(db).insert(QStringLiteral("111"), QStringLiteral("Milk"), 2.5, 10));
    const QString dump = dataFile(QStringLiteral("monday.dump"));
    QFile older(dump);
    ASSERT_TRUE(older.open(QIODevice::WriteOnly));
    older.write("an older backup"); // the dialog asked and the user agreed to replace it
    older.close();

    dialogs.fileAnswers.push_back(dump);
    BackupCommand(dialogs, nullptr, db, m_dir.path());
    EXPECT_TRUE(dialogs.messageTexts().isEmpty()) << dialogs.messageTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(IsServerDumpFile(dump));

    ASSERT_TRUE(ProductsTable(db).removeAll());
    ASSERT_TRUE(ProductsTable(db).insert(QStringLiteral("222"), QStringLiteral("Bread"), 1, 1));
    // Anything but a dump is refused before the server is touched.
    dialogs.fileAnswers.push_back(dump + QStringLiteral(".old"));
    ASSERT_TRUE(QFile::copy(dump, dump + QStringLiteral(".old")));
    ASSERT_TRUE(QFile::resize(dump + QStringLiteral(".old"), 4)); // cut short: no longer an archive
    EXPECT_FALSE(RestoreCommand(dialogs, nullptr, db, m_dir.path()));
    EXPECT_EQ(dialogs.messageTexts().value(0),
              QStringLiteral("The selected file is not a database backup. Nothing was restored."));
    EXPECT_EQ(products(), QStringList{QStringLiteral("222")});

    dialogs.clear();
    dialogs.fileAnswers.push_back(dump);
    dialogs.messageAnswers.push_back(Dialogs::No); // no restart: the program goes on with the restored tables
    EXPECT_FALSE(RestoreCommand(dialogs, nullptr, db, m_dir.path()));
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Restart Application?")});
    EXPECT_EQ(products(), QStringList{QStringLiteral("111")});
    ASSERT_TRUE(ProductsTable(db).insert(QStringLiteral("333"), QStringLiteral("Tea"), 1, 1));
    EXPECT_EQ(products(), (QStringList{QStringLiteral("111"), QStringLiteral("333")}));
}

TEST_F(DatabaseChoiceTest, ARestoredDumpOfAnOlderVersionIsBroughtUpToDateAtTheRestart)
{
    TestServerDatabase server;
    if (!server.available())
        GTEST_SKIP() << server.reason().toStdString();
    writeSettings({QStringLiteral("DatabaseUrl=") + server.url()});
    Database* db = &startContext().SQLConnection1();
    // A dump of the tables as an older version left them: no till column, and no record of their schema.
    ASSERT_TRUE(db->ExecuteDirect(QStringLiteral("ALTER TABLE odemeler DROP COLUMN kasa; DROP TABLE schema_version;")));
    const QString dump = dataFile(QStringLiteral("older.dump"));
    dialogs.fileAnswers.push_back(dump);
    BackupCommand(dialogs, nullptr, *db, m_dir.path());
    db->Migrate(); // this version's tables again
    ASSERT_TRUE(db->Query(QStringLiteral("SELECT kasa FROM odemeler;")).ok);

    dialogs.fileAnswers.push_back(dump);
    dialogs.messageAnswers.push_back(Dialogs::Yes);
    EXPECT_TRUE(RestoreCommand(dialogs, nullptr, *db, m_dir.path()));
    db = &startContext().SQLConnection1(); // the restart
    EXPECT_TRUE(db->Query(QStringLiteral("SELECT kasa FROM odemeler;")).ok);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{QStringLiteral("Restart Application?")});
}

TEST_F(DatabaseChoiceTest, APasswordInTheServerUrlReachesPgDumpAndPgRestoreOnlyThroughTheirEnvironment)
{
    PrivatePostgresServer server;
    if (!server.available())
        GTEST_SKIP() << server.reason().toStdString();
    const QString password = QStringLiteral("s3cret-Pw");
    ASSERT_TRUE(server.requirePassword(password)) << server.reason().toStdString();
    // A settings.ini of an older version, which kept the password in the URL.
    const QString url = QStringLiteral("postgresql://postgres:%1@/postgres?host=%2").arg(password, server.folder());

    // pg_dump and pg_restore as the program finds them, writing down the command lines they were given.
    const QString tools = dataFile(QStringLiteral("tools"));
    ASSERT_TRUE(QDir().mkpath(tools));
    const QString commandLines = dataFile(QStringLiteral("command-lines.txt"));
    for (const QString& tool : {QStringLiteral("pg_dump"), QStringLiteral("pg_restore")}) {
        const QString real = QStandardPaths::findExecutable(tool);
        ASSERT_FALSE(real.isEmpty()) << tool.toStdString();
        QFile wrapper(tools + QLatin1Char('/') + tool);
        ASSERT_TRUE(wrapper.open(QIODevice::WriteOnly));
        wrapper.write(QStringLiteral("#!/bin/sh\necho \"$0 $*\" >> '%1'\nexec '%2' \"$@\"\n")
                          .arg(commandLines, real)
                          .toUtf8());
        wrapper.close();
        wrapper.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(tools) + ':' + path);
    const auto restorePath = qScopeGuard([&path] { qputenv("PATH", path); });

    Database db;
    ASSERT_TRUE(db.open(url));
    db.Migrate();
    ASSERT_TRUE(ProductsTable(db).insert(QStringLiteral("111"), QStringLiteral("Milk"), 2.5, 10));
    const QString dump = dataFile(QStringLiteral("shop.dump"));
    QString error;
    EXPECT_TRUE(DumpServerDatabase(url, dump, &error, [] { return true; })) << error.toStdString();
    ASSERT_TRUE(ProductsTable(db).removeAll());
    const RestoreResult restored = RestoreServerDump(url, dump, [] { return true; });
    EXPECT_EQ(restored.outcome, RestoreResult::Restored) << restored.error.toStdString();
    EXPECT_EQ(QueryRows(db, QStringLiteral("SELECT barkod FROM urunler;")), QStringList{QStringLiteral("111")});

    QFile lines(commandLines);
    ASSERT_TRUE(lines.open(QIODevice::ReadOnly));
    const QString given = QString::fromUtf8(lines.readAll());
    EXPECT_EQ(given.count(QLatin1Char('\n')), 2) << given.toStdString();
    EXPECT_FALSE(given.contains(password)) << given.toStdString();
}

TEST_F(DatabaseChoiceTest, AMalformedOrUnreachableServerUrlIsShownWithoutItsPassword)
{
    const struct
    {
        const char* url;
        const char* shownAs;
    } cases[] = {
        {"postgres//till:s3cret@shop-server/quenvale", "URI: postgres//till@shop-server/quenvale"},
        {"postgresql://till:s3cret@[::1/quenvale", "postgresql://till@[::1/quenvale"},
        {"postgresql://till:s3%zzcret@shop-server/quenvale", "postgresql://till@shop-server/quenvale"},
    };
    for (const auto& c : cases) {
        dialogs.clear();
        writeSettings({QStringLiteral("DatabaseUrl=") + QString::fromUtf8(c.url)});
        context = std::make_unique<AppContext>(env, dialogs);
        EXPECT_FALSE(context->openDatabase()) << c.url;
        ASSERT_EQ(dialogs.messageTexts().size(), 1) << c.url;
        const QString shown = dialogs.messageTexts()[0];
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.shownAs))) << shown.toStdString();
        EXPECT_FALSE(shown.contains(QStringLiteral("cret"))) << shown.toStdString();
    }
}

TEST_F(DatabaseChoiceTest, TheDatabaseWindowRefusesAPasswordAndSaysWhereLibpqTakesItFrom)
{
    AppContext& context = startContext();
    DatabaseSettingsWindow window(context);
    auto* url = FindControl<QLineEdit>(window, "EditDatabaseUrl");
    for (const char* typed : {"postgresql://till:s3cret@shop-server/quenvale",
                              "postgresql://till@shop-server/quenvale?sslmode=require&password=s3cret",
                              "host=shop-server user=till password=s3cret"}) {
        dialogs.clear();
        url->setText(QString::fromUtf8(typed));
        FindControl<QPushButton>(window, "ButtonTestConnection")->click();
        FindControl<QPushButton>(window, "ButtonOk")->click();
        const QStringList shown = dialogs.messageTexts();
        ASSERT_EQ(shown.size(), 2) << typed;
        for (const QString& text : shown) {
            EXPECT_TRUE(text.contains(QStringLiteral("~/.pgpass"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("s3cret"))) << text.toStdString();
        }
        EXPECT_EQ(dialogs.shown[0].icon, Dialogs::Icon::Warning);
    }
    EXPECT_TRUE(context.settings().text(SettingKey::DatabaseUrl).isEmpty());
    EXPECT_EQ(env.quitRequests, 0);
}

TEST_F(DatabaseChoiceTest, ATextThatIsNoServerUrlIsShownAndOpensNothing)
{
    writeSettings({QStringLiteral("DatabaseUrl=shop-server")});
    context = std::make_unique<AppContext>(env, dialogs);
    EXPECT_FALSE(context->openDatabase());
    EXPECT_FALSE(context->SQLConnection1().isOpen());
    EXPECT_FALSE(QFile::exists(dataFile(QStringLiteral("data.db"))));
    ASSERT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_TRUE(dialogs.messageTexts()[0].endsWith(QStringLiteral("URI: shop-server")));
}

TEST_F(DatabaseChoiceTest, AnUnreachableServerIsNamedAndTheProgramGoesOn)
{
    writeSettings({QStringLiteral("DatabaseUrl=postgresql://till@/quenvale?host=/nonexistent-folder")});
    context = std::make_unique<AppContext>(env, dialogs);
    EXPECT_FALSE(context->openDatabase());
    ASSERT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_TRUE(dialogs.messageTexts()[0].startsWith(QStringLiteral("The server could not be reached.")));
    EXPECT_TRUE(dialogs.messageTexts()[0].contains(QStringLiteral("/nonexistent-folder")));
    EXPECT_FALSE(QFile::exists(dataFile(QStringLiteral("data.db"))));
}

TEST_F(DatabaseChoiceTest, TheDatabaseWindowTestsTheServerAndStoresItWithARestart)
{
    TestServerDatabase server;
    if (!server.available())
        GTEST_SKIP() << server.reason().toStdString();
    AppContext& context = startContext();
    DatabaseSettingsWindow window(context);
    auto* url = FindControl<QLineEdit>(window, "EditDatabaseUrl");
    auto* till = FindControl<QLineEdit>(window, "EditTillName");
    EXPECT_TRUE(url->text().isEmpty());
    EXPECT_FALSE(till->text().isEmpty()); // the host name until one is set

    // A text that is no server URL is refused and stores nothing.
    url->setText(QStringLiteral("shop-server"));
    FindControl<QPushButton>(window, "ButtonOk")->click();
    ASSERT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_TRUE(dialogs.messageTexts()[0].endsWith(QStringLiteral("URI: shop-server")));
    EXPECT_TRUE(context.settings().text(SettingKey::DatabaseUrl).isEmpty());

    url->setText(server.url());
    FindControl<QPushButton>(window, "ButtonTestConnection")->click();
    EXPECT_EQ(dialogs.messageTexts().value(1), QStringLiteral("Connected to the server."));

    // "No" to the restart keeps everything as it was; "Yes" stores both and restarts.
    till->setText(QStringLiteral("Till 3"));
    dialogs.messageAnswers = {Dialogs::No};
    FindControl<QPushButton>(window, "ButtonOk")->click();
    EXPECT_TRUE(context.settings().text(SettingKey::DatabaseUrl).isEmpty());
    EXPECT_EQ(env.quitRequests, 0);
    dialogs.messageAnswers = {Dialogs::Yes};
    FindControl<QPushButton>(window, "ButtonOk")->click();
    EXPECT_EQ(context.settings().text(SettingKey::DatabaseUrl), server.url());
    EXPECT_EQ(context.settings().text(SettingKey::TillName), QStringLiteral("Till 3"));
    EXPECT_EQ(env.quitRequests, 1);
    EXPECT_EQ(dialogs.messageTexts().value(2), QStringLiteral("Restart Application?"));
}

TEST_F(DatabaseChoiceTest, TheDatabaseWindowNamesAServerItCannotReach)
{
    AppContext& context = startContext();
    DatabaseSettingsWindow window(context);
    FindControl<QLineEdit>(window, "EditDatabaseUrl")
        ->setText(QStringLiteral("postgresql://till@/quenvale?host=/nonexistent-folder"));
    FindControl<QPushButton>(window, "ButtonTestConnection")->click();
    ASSERT_EQ(dialogs.messageTexts().size(), 1);
    EXPECT_TRUE(dialogs.messageTexts()[0].startsWith(QStringLiteral("The server could not be reached.")));
    EXPECT_TRUE(dialogs.messageTexts()[0].contains(QStringLiteral("/nonexistent-folder")));
}

} // namespace
