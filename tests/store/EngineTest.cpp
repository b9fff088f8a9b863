#include "catalogue/CreditSettlement.h"
#include "pos/Payment.h"
#include "pos/SaleRecorder.h"
#include "reports/ProductImport.h"
#include "reports/SalesHistory.h"
#include "store/CreditLinesTable.h"
#include "store/CustomersTable.h"
#include "store/Database.h"
#include "store/DatabaseEngine.h"
#include "store/PaymentsTable.h"
#include "store/ProductsTable.h"
#include "store/ServerUrl.h"
#include "store/TenderTypesTable.h"
#include "store/Transaction.h"
#include "store/WorkerConnection.h"
#include "store/postgres/PostgresStatementText.h"
#include "support/EngineDatabaseTest.h"
#include "support/QueryRows.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <memory>
#include <thread>
#include <gtest/gtest.h>

// The table classes and the checkout's recorder on both engines: data.db and a database on the PostgreSQL
// server the test script starts (QUENVALE_TEST_PG_URL; without it the server cases are skipped).

namespace {

class EngineTest : public EngineDatabaseTest
{
protected:
    QStringList rows(const QString& sql, const std::vector<QVariant>& params = {})
    {
        return QueryRows(db, sql, params);
    }

    static QStringList walk(Statement rows)
    {
        QStringList out;
        while (rows.next()) {
            QStringList fields;
            for (int c = 0; c < rows.columnCount(); ++c)
                fields << rows.text(c);
            out << fields.join(QLatin1Char('|'));
        }
        return out;
    }

};

TEST_P(EngineTest, MigratingTwiceKeepsTheTablesAndTheirRows)
{
    ASSERT_TRUE(ProductsTable(db).insert(QStringLiteral("1"), QStringLiteral("Milk"), 1.5, 3));
    db.Migrate();
    EXPECT_EQ(rows(QStringLiteral("SELECT barkod, urunadi, fiyat, stok FROM urunler;")),
              QStringList{QStringLiteral("1|Milk|1.5|3")});
    const QString recorded = rows(QStringLiteral("SELECT kayittarihi FROM urunler;")).value(0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(recorded).hasMatch())
        << recorded.toStdString();
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QLatin1Char('\n')).toStdString();
}

TEST_P(EngineTest, ValuesReadTheSameAsFromDataDb)
{
    ProductsTable products(db);
    ASSERT_TRUE(products.insert(QStringLiteral("A"), QStringLiteral("Whole"), 2.0, 1));
    ASSERT_TRUE(products.insert(QStringLiteral("B"), QStringLiteral("Typed"), QStringLiteral("3.5"), 0));
    ASSERT_TRUE(products.insert(QStringLiteral("C"), QStringLiteral("Tenth"), 0.1, QVariant()));
    ASSERT_TRUE(products.insert(QStringLiteral("D"), QStringLiteral("Bob's \"quote\" ?1 ?"), 1, 2));
    EXPECT_EQ(rows(QStringLiteral("SELECT barkod, urunadi, fiyat, stok FROM urunler order by barkod;")),
              (QStringList{QStringLiteral("A|Whole|2|1"), QStringLiteral("B|Typed|3.5|0"),
                           QStringLiteral("C|Tenth|0.1|"), QStringLiteral("D|Bob's \"quote\" ?1 ?|1|2")}));
    const QueryResult sums = db.Query(QStringLiteral("SELECT sum(fiyat) AS total, count(*) AS n FROM urunler;"));
    ASSERT_TRUE(sums.ok);
    EXPECT_DOUBLE_EQ(sums.value(0, QStringLiteral("total")).asDouble(), 6.6);
    EXPECT_EQ(sums.value(0, QStringLiteral("n")).asInteger(), 4);
    // Names sort byte by byte, as SQLite sorts them.
    EXPECT_EQ(products.names(), (QStringList{QStringLiteral("Bob's \"quote\" ?1 ?"), QStringLiteral("Tenth"),
                                             QStringLiteral("Typed"), QStringLiteral("Whole")}));
}

TEST_P(EngineTest, AWalkedStatementReadsNumbersAsAQueryDoes)
{
    ProductsTable products(db);
    ASSERT_TRUE(products.insert(QStringLiteral("A"), QStringLiteral("Whole"), 2.0, 1));
    ASSERT_TRUE(products.insert(QStringLiteral("B"), QStringLiteral("Typed"), QStringLiteral("3.5"), -4));
    ASSERT_TRUE(products.insert(QStringLiteral("C"), QStringLiteral("Tenth"), 0.1, QVariant()));
    ASSERT_TRUE(products.insert(QStringLiteral("D"), QStringLiteral("Large"), 123456789.125, 9007199254740993LL));
    const QString sql = QStringLiteral("SELECT fiyat, stok, fiyat * 2 AS twice, barkod FROM urunler order by barkod;");
    const QueryResult query = db.Query(sql);
    ASSERT_EQ(query.size(), 4u);
    Statement walked = db.prepare(sql);
    for (size_t row = 0; row < query.size(); ++row) {
        ASSERT_TRUE(walked.next());
        for (int column = 0; column < 4; ++column) {
            const DbValue& expected = query.rows[row][size_t(column)];
            EXPECT_EQ(walked.integer(column), expected.asInteger()) << row << ' ' << column;
            EXPECT_EQ(walked.real(column), expected.asDouble()) << row << ' ' << column;
            EXPECT_EQ(walked.text(column), expected.asText()) << row << ' ' << column;
        }
    }
    EXPECT_FALSE(walked.next());
    EXPECT_EQ(query.text(0, QStringLiteral("fiyat")), QStringLiteral("2"));
    EXPECT_EQ(query.value(1, QStringLiteral("fiyat")).asInteger(), 3);
    EXPECT_EQ(query.value(3, QStringLiteral("stok")).asInteger(), 9007199254740993LL);
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QLatin1Char('\n')).toStdString();
}

TEST_P(EngineTest, AWalkedStatementNamesItsColumnsBeforeItsFirstRow)
{
    ASSERT_TRUE(ProductsTable(db).insert(QStringLiteral("A"), QStringLiteral("Tea"), 2, 1));
    const QStringList expected{QStringLiteral("barkod"), QStringLiteral("name"), QStringLiteral("twice")};
    const auto names = [](const Statement& statement) {
        QStringList out;
        for (int c = 0; c < statement.columnCount(); ++c)
            out << statement.columnName(c);
        return out;
    };
    // With a row to come and without one; inside a transaction too.
    for (const QString& barcode : {QStringLiteral("A"), QStringLiteral("none")}) {
        Transaction transaction(db);
        Statement rows = db.prepare(QStringLiteral("SELECT barkod, urunadi AS name, fiyat * 2 AS twice FROM urunler "
                                                   "where barkod = ?;"));
        rows.bind(1, barcode);
        EXPECT_EQ(names(rows), expected) << barcode.toStdString();
        ASSERT_EQ(rows.next(), barcode == QLatin1String("A"));
        EXPECT_EQ(names(rows), expected);
        if (barcode == QLatin1String("A")) {
            EXPECT_EQ(rows.text(1), QStringLiteral("Tea"));
        }
        EXPECT_FALSE(rows.next());
        EXPECT_TRUE(rows.error().isEmpty()) << rows.error().toStdString();
        EXPECT_TRUE(transaction.commit());
    }
    // A statement the engine refuses names no columns and fails at its first step; the next one runs.
    Statement wrong = db.prepare(QStringLiteral("SELECT nosuchcolumn FROM urunler;"));
    EXPECT_EQ(wrong.columnCount(), 0);
    EXPECT_FALSE(wrong.next());
    EXPECT_EQ(ProductsTable(db).rowCount(), 1);
}

TEST_P(EngineTest, ValuesThatDoNotMatchTheStatementsParametersAreRefusedEveryTime)
{
    const QString sql = QStringLiteral("SELECT count(*) FROM musteriler where musteriadi = ? or musteriadi = ?;");
    for (int round = 0; round < 2; ++round) { // the second round finds the statement prepared
        EXPECT_FALSE(db.Query(sql, {QStringLiteral("A")}).ok);
        EXPECT_EQ(rows(sql, {QStringLiteral("A"), QStringLiteral("B")}), QStringList{QStringLiteral("0")});
        EXPECT_FALSE(db.ExecuteDirect(sql, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    }
    ASSERT_EQ(reported.size(), 4);
    EXPECT_EQ(reported[0], QStringLiteral("1 values bound to a statement with 2 parameters"));
    EXPECT_EQ(reported[3], QStringLiteral("3 values bound to a statement with 2 parameters"));
}

TEST_P(EngineTest, ProductsAreFoundChangedAndRemovedByBarcode)
{
    ProductsTable products(db);
    ASSERT_TRUE(products.insert(QStringLiteral("8690"), QStringLiteral("Milk"), 1.25, 4));
    ASSERT_TRUE(products.insert(QStringLiteral("8691"), QStringLiteral("Bread"), 2, 1));
    EXPECT_EQ(walk(products.pickerRows(QStringLiteral("MIL"))), QStringList{QStringLiteral("8690|Milk|1.25")});
    EXPECT_EQ(walk(products.pickerRows(QStringLiteral("869"))).size(), 2);

    ASSERT_EQ(products.update(QStringLiteral("8690"), QStringLiteral("Milk 1L"), QStringLiteral("1.30"), 7,
                              products.withBarcode(QStringLiteral("8690"))->front().stock),
              ProductUpdate::Written);
    const auto found = products.withBarcode(QStringLiteral("8690"));
    ASSERT_TRUE(found && found->size() == 1);
    EXPECT_EQ(found->front().name, QStringLiteral("Milk 1L"));
    EXPECT_EQ(found->front().stock.asInteger(), 7);

    products.lowerStock(QStringLiteral("8690"), 3);
    products.lowerStock(QStringLiteral("8691"), 5); // never below 0
    EXPECT_EQ(rows(QStringLiteral("SELECT stok FROM urunler order by barkod;")),
              (QStringList{QStringLiteral("4"), QStringLiteral("0")}));
    ASSERT_TRUE(products.remove(QStringLiteral("8691")));
    EXPECT_EQ(products.barcodes(), QStringList{QStringLiteral("8690")});
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QLatin1Char('\n')).toStdString();
}

TEST_P(EngineTest, SalesAreStoredWholeAndReadBackInTheHistoryAndTheRanking)
{
    ProductsTable(db).insert(QStringLiteral("C1"), QStringLiteral("COFFEE"), 2.5, 10);
    ProductsTable(db).insert(QStringLiteral("T1"), QStringLiteral("TEA"), 1, 1);
    const std::vector<SaleLine> lines = {
        {QStringLiteral("C1"), QStringLiteral("COFFEE"), 2, MoneyAmount::fromCents(250)},
        {QStringLiteral("T1"), QStringLiteral("TEA"), 3, MoneyAmount::fromCents(100)}};
    const RecordedSale sale = RecordSale(db, lines, Payment::cash(), 41);
    ASSERT_TRUE(sale.committed);
    EXPECT_EQ(sale.totalCents, 800);
    EXPECT_EQ(rows(QStringLiteral("SELECT fisno, barkod, adet, fiyat FROM odemeler order by id;")),
              (QStringList{QStringLiteral("41|C1|2|2.5"), QStringLiteral("41|T1|3|1")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT stok FROM urunler order by barkod;")),
              (QStringList{QStringLiteral("8"), QStringLiteral("0")}));

    const QString today = rows(QStringLiteral("SELECT odemetarihi FROM odemeler;")).value(0).left(10);
    EXPECT_EQ(walk(PaymentsTable(db).historyRows(QString(), today + QStringLiteral(" 00:00:00"),
                                                 today + QStringLiteral(" 23:59:59")))
                  .size(),
              2);
    const QDate day = QDate::fromString(today, QStringLiteral("yyyy-MM-dd"));
    const auto ranking = [&](bool byUnits) {
        QStringList out;
        Statement ranked = PaymentsTable(db).topSellers(day, day.addDays(1), byUnits);
        while (ranked.next())
            out << QStringLiteral("%1|%2|%3|%4").arg(ranked.text(0), ranked.text(1)).arg(ranked.integer(2)).arg(ranked.real(3));
        return out;
    };
    EXPECT_EQ(ranking(true), (QStringList{QStringLiteral("T1|TEA|3|3"), QStringLiteral("C1|COFFEE|2|5")}));
    EXPECT_EQ(ranking(false), (QStringList{QStringLiteral("C1|COFFEE|2|5"), QStringLiteral("T1|TEA|3|3")}));
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QLatin1Char('\n')).toStdString();
}

TEST_P(EngineTest, OnAServerEachSaleAndCreditLineCarriesItsTill)
{
    if (GetParam() == Engine::Sqlite)
        GTEST_SKIP() << "data.db serves one till";
    db.setTillName(QStringLiteral("Till 2"));
    const std::vector<SaleLine> lines = {{QStringLiteral("X"), QStringLiteral("CAKE"), 1, MoneyAmount::fromCents(475)}};
    ASSERT_TRUE(RecordSale(db, lines, Payment::cash(), 7).committed);
    ASSERT_TRUE(RecordSale(db, lines, Payment::onAccount({1, QStringLiteral("Ayşe")}), std::nullopt).committed);
    EXPECT_EQ(rows(QStringLiteral("SELECT fisno, kasa FROM odemeler;")), QStringList{QStringLiteral("7|Till 2")});
    EXPECT_EQ(rows(QStringLiteral("SELECT musteriadi, kasa FROM veresiyeler;")),
              QStringList{QStringLiteral("Ayşe|Till 2")});
}

TEST_P(EngineTest, TheHistoryListsShowWhichTillSoldEachLineOnlyOnAServer)
{
    const std::vector<SaleLine> lines = {{QStringLiteral("X"), QStringLiteral("CAKE"), 1, MoneyAmount::fromCents(475)}};
    for (const QString& till : {QStringLiteral("Front"), QStringLiteral("Back")}) {
        db.setTillName(till);
        ASSERT_TRUE(RecordSale(db, lines, Payment::cash(), 1).committed);
        ASSERT_TRUE(RecordSale(db, lines, Payment::onAccount({1, QStringLiteral("Ayşe")}), std::nullopt).committed);
    }
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const HistoryFilter filter{QString(), QString(), today + QStringLiteral(" 00:00:00"),
                               today + QStringLiteral(" 23:59:59")};
    PaymentsListModel payments;
    CreditsListModel credits;
    ASSERT_TRUE(payments.load(db, filter));
    ASSERT_TRUE(credits.load(db, filter));
    ASSERT_EQ(payments.rowCount(), 2);
    ASSERT_EQ(credits.rowCount(), 2);
    if (GetParam() == Engine::Sqlite) {
        EXPECT_EQ(payments.columnCount(), int(PaymentsListModel::Till));
        EXPECT_EQ(credits.columnCount(), int(CreditsListModel::Till));
        EXPECT_EQ(payments.csvHeader().constLast(), QStringLiteral("Receipt"));
        return;
    }
    EXPECT_EQ(payments.columnCount(), int(PaymentsListModel::ColumnCount));
    EXPECT_EQ(credits.columnCount(), int(CreditsListModel::ColumnCount));
    EXPECT_EQ(payments.csvHeader().constLast(), QStringLiteral("Till"));
    // Both tills' receipts are number 1: the till tells them apart.
    EXPECT_EQ((QStringList{payments.text(0, PaymentsListModel::Till), payments.text(1, PaymentsListModel::Till)}),
              (QStringList{QStringLiteral("Front"), QStringLiteral("Back")}));
    EXPECT_EQ(payments.rowTexts(1).constLast(), QStringLiteral("Back"));
    EXPECT_EQ((QStringList{credits.text(0, CreditsListModel::Till), credits.text(1, CreditsListModel::Till)}),
              (QStringList{QStringLiteral("Front"), QStringLiteral("Back")}));
}

TEST_P(EngineTest, AnImportStoresEveryUsableLineWithItsTextsAsWritten)
{
    // Texts COPY must escape, a price and a stock the server cannot read, and enough lines for several batches.
    QStringList lines{QStringLiteral("Barcode;Name;Price;Stock"),
                      QStringLiteral("A\\1;Tab\there \\N;2.50;4"),
                      QStringLiteral("B2;Ünlü çay;1e1; 7 "),
                      QStringLiteral("C3;Bad price;abc;1"),
                      QStringLiteral("D4;Bad stock;1;2.5")};
    for (int i = 0; i < 12000; ++i)
        lines << QStringLiteral("N%1;Item %1;0.5;1").arg(i);
    QStringList refused;
    const ProductImportResult result = InsertImportedProducts(db, lines, QLatin1Char(';'),
                                                              [&refused](const QString& m) { refused << m; });
    EXPECT_EQ(result.imported, 12004);
    EXPECT_EQ(rows(QStringLiteral("SELECT barkod, urunadi, fiyat, stok FROM urunler where barkod < 'N' order by barkod;"))
                  .mid(0, 2),
              (QStringList{QStringLiteral("A\\1|Tab\there \\N|2.5|4"), QStringLiteral("B2|Ünlü çay|10|7")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*), sum(stok) FROM urunler where barkod >= 'N';")),
              QStringList{QStringLiteral("12000|12000")});
    if (GetParam() == Engine::Postgres) {
        // A COPY stores all of its rows or none: the lines the server would refuse are left out and reported.
        EXPECT_EQ(result.failed, 2);
        EXPECT_EQ(refused, (QStringList{QStringLiteral("invalid input syntax for type double precision: \"abc\""),
                                        QStringLiteral("invalid input syntax for type bigint: \"2.5\"")}));
        EXPECT_EQ(ProductsTable(db).rowCount(), 12002);
    } else {
        EXPECT_EQ(result.failed, 0); // data.db keeps what it is given
        EXPECT_EQ(ProductsTable(db).rowCount(), 12004);
    }
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QLatin1Char('\n')).toStdString();
}

TEST_P(EngineTest, CreditLinesAreSettledWithTheTimeOfPayment)
{
    ASSERT_TRUE(CustomersTable(db).insert(QStringLiteral("Ayşe")));
    const std::vector<CustomerRecord> customers = CustomersTable(db).all();
    ASSERT_EQ(customers.size(), 1U);
    const std::vector<SaleLine> lines = {{QStringLiteral("X"), QStringLiteral("CAKE"), 1, MoneyAmount::fromCents(475)}};
    ASSERT_TRUE(RecordSale(db, lines, Payment::onAccount({customers[0].id, customers[0].name}), std::nullopt).committed);
    const auto open = CreditLinesTable(db).openLinesOf(QStringLiteral("Ayşe"));
    ASSERT_TRUE(open && open->size() == 1);
    EXPECT_EQ(open->front().price, QStringLiteral("4.75"));

    const CreditSettlement settlement = SettleCreditLines(db, QStringLiteral("Ayşe"), *open, kCardTender);
    ASSERT_TRUE(settlement.stored);
    EXPECT_EQ(settlement.settled, 1U);
    EXPECT_EQ(settlement.settledElsewhere, 0U);
    EXPECT_TRUE(CreditLinesTable(db).openLinesOf(QStringLiteral("Ayşe"))->empty());
    const QString paidAt = rows(QStringLiteral("SELECT odemetarihi FROM veresiyeler;")).value(0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$")).match(paidAt).hasMatch())
        << paidAt.toStdString();
    // The settlement's record: the customer, paid by card, at the time the line was paid; its payment line
    // carries its id.
    EXPECT_EQ(rows(QStringLiteral("SELECT r.kind, r.receipt_no, r.customer_id, r.customer_name, r.total_cents, "
                                  "r.recorded_at, t.tender_type, t.amount_cents FROM sale_records r JOIN tenders t "
                                  "ON t.sale_id = r.sale_id WHERE r.kind = 'settlement';")),
              QStringList{QStringLiteral("settlement||%1|Ayşe|475|%2|Card|475").arg(customers[0].id).arg(paidAt)});
    EXPECT_EQ(rows(QStringLiteral("SELECT fisno, odemetarihi FROM odemeler WHERE sale_id = ?;"), {settlement.saleId}),
              QStringList{QStringLiteral("0|") + paidAt});
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QLatin1Char('\n')).toStdString();
}

TEST_P(EngineTest, TwoTillsSettlingTheSameCreditLineAtOnceSettleItOnce)
{
    const std::vector<SaleLine> lines = {{QStringLiteral("X"), QStringLiteral("CAKE"), 1, MoneyAmount::fromCents(475)},
                                         {QStringLiteral("Y"), QStringLiteral("TEA"), 2, MoneyAmount::fromCents(100)}};
    ASSERT_TRUE(RecordSale(db, lines, Payment::onAccount({1, QStringLiteral("Ayşe")}), std::nullopt).committed);
    const auto open = CreditLinesTable(db).openLinesOf(QStringLiteral("Ayşe"));
    ASSERT_TRUE(open && open->size() == 2);

    // Both tills show the open lines; the other till is settling CAKE and has not committed yet.
    Database otherTill;
    ASSERT_TRUE(otherTill.open(db.path()));
    Transaction otherSettlement(otherTill);
    ASSERT_TRUE(otherSettlement.active());
    ASSERT_TRUE(otherTill.ExecuteDirect(QStringLiteral("update veresiyeler set odendimi=1 where urunadi='CAKE';")));

    CreditSettlement settlement;
    std::thread thisTill([&] { settlement = SettleCreditLines(db, QStringLiteral("Ayşe"), *open, kCashTender); });
    if (GetParam() == Engine::Postgres) {
        // This till's settlement waits for the other till's lock, having read both lines as open.
        Database watcher;
        EXPECT_TRUE(watcher.open(db.path()));
        for (int i = 0; i < 1000 && QueryRows(watcher, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE "
                                                                   "datname = current_database() AND "
                                                                   "wait_event_type = 'Lock';"))
                                            != QStringList{QStringLiteral("1")};
             ++i)
            QThread::msleep(10);
    }
    EXPECT_TRUE(otherSettlement.commit());
    thisTill.join();

    EXPECT_TRUE(settlement.stored);
    EXPECT_EQ(settlement.settled, 1U);
    EXPECT_EQ(settlement.settledElsewhere, 1U);
    EXPECT_EQ(rows(QStringLiteral("SELECT fisno, urunadi FROM odemeler;")), QStringList{QStringLiteral("0|TEA")});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM veresiyeler WHERE odendimi = 0;")), QStringList{"0"});

    // Settling lines that are all settled by now writes nothing and says so.
    settlement = SettleCreditLines(db, QStringLiteral("Ayşe"), *open, kCashTender);
    EXPECT_TRUE(settlement.stored);
    EXPECT_EQ(settlement.settled, 0U);
    EXPECT_EQ(settlement.settledElsewhere, 2U);
    EXPECT_EQ(PaymentsTable(db).rowCount(), 1);
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QLatin1Char('\n')).toStdString();
}

TEST_P(EngineTest, AProductSavedAfterASaleOnAnotherTillKeepsTheUnitsSold)
{
    ProductsTable products(db);
    ASSERT_TRUE(products.insert(QStringLiteral("P1"), QStringLiteral("Tea"), 2, 10));
    const DbValue stockShown = products.withBarcode(QStringLiteral("P1"))->back().stock;
    Database otherTill;
    ASSERT_TRUE(otherTill.open(db.path()));
    const std::vector<SaleLine> sold = {{QStringLiteral("P1"), QStringLiteral("Tea"), 3, MoneyAmount::fromCents(200)}};
    ASSERT_TRUE(RecordSale(otherTill, sold, Payment::cash(), 1).committed);
    const QString product = QStringLiteral("SELECT urunadi, fiyat, stok FROM urunler;");

    // The price changed on the screen, the stock as shown: the units sold stay sold.
    EXPECT_EQ(products.update(QStringLiteral("P1"), QStringLiteral("Green Tea"), QStringLiteral("2.50"), 10, stockShown),
              ProductUpdate::Written);
    EXPECT_EQ(rows(product), QStringList{QStringLiteral("Green Tea|2.5|7")});
    // A stock counted on the screen while the other till sold: nothing is written.
    EXPECT_EQ(products.update(QStringLiteral("P1"), QStringLiteral("Black Tea"), QStringLiteral("3"), 20, stockShown),
              ProductUpdate::ChangedMeanwhile);
    EXPECT_EQ(rows(product), QStringList{QStringLiteral("Green Tea|2.5|7")});
    // Read again, the count is written.
    const DbValue stockNow = products.withBarcode(QStringLiteral("P1"))->back().stock;
    EXPECT_EQ(products.update(QStringLiteral("P1"), QStringLiteral("Black Tea"), QStringLiteral("3"), 20, stockNow),
              ProductUpdate::Written);
    EXPECT_EQ(rows(product), QStringList{QStringLiteral("Black Tea|3|20")});
    // Removed on the other till meanwhile.
    ASSERT_TRUE(ProductsTable(otherTill).remove(QStringLiteral("P1")));
    EXPECT_EQ(products.update(QStringLiteral("P1"), QStringLiteral("Tea"), QStringLiteral("3"), 20, stockNow),
              ProductUpdate::ChangedMeanwhile);
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QLatin1Char('\n')).toStdString();
}

TEST_P(EngineTest, ATransactionKeepsItsWritesOnlyWhenCommittedAndAWalkCanStopEarly)
{
    {
        Transaction transaction(db);
        ASSERT_TRUE(transaction.active());
        ASSERT_TRUE(CustomersTable(db).insert(QStringLiteral("Gone")));
    }
    EXPECT_EQ(CustomersTable(db).rowCount(), 0);

    {
        Transaction transaction(db);
        Statement insert = db.prepare(
            QStringLiteral("insert into urunler (barkod, urunadi, fiyat, stok, kayittarihi) values (?, ?, ?, ?, ?);"));
        for (int i = 0; i < 3000; ++i) {
            insert.bindAll({QString::number(i), QStringLiteral("P%1").arg(i), i, 1, db.localNow()});
            ASSERT_TRUE(insert.exec()) << insert.error().toStdString();
        }
        ASSERT_TRUE(transaction.commit());
    }
    {
        // Leaving a long listing after a few rows leaves the connection ready for the next statement.
        Statement all = ProductsTable(db).allRows();
        ASSERT_TRUE(all.next());
        ASSERT_TRUE(all.next());
    }
    EXPECT_EQ(ProductsTable(db).rowCount(), 3000);
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QLatin1Char('\n')).toStdString();
}

TEST_P(EngineTest, AStatementThatFailsIsReportedAndTheNextOneRuns)
{
    EXPECT_FALSE(db.ExecuteDirect(QStringLiteral("insert into nosuchtable values (?);"), {1}));
    EXPECT_EQ(reported.size(), 1);
    EXPECT_TRUE(CustomersTable(db).insert(QStringLiteral("After")));
    EXPECT_EQ(CustomersTable(db).rowCount(), 1);
}

TEST_P(EngineTest, ALostServerConnectionFailsOneStatementAndTheNextReconnects)
{
    if (GetParam() == Engine::Sqlite)
        GTEST_SKIP() << "a file has no connection to lose";
    Database admin;
    ASSERT_TRUE(admin.open(server->url()));
    ASSERT_TRUE(admin.ExecuteDirect(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                                   "WHERE datname = current_database() AND pid <> pg_backend_pid();")));
    EXPECT_FALSE(CustomersTable(db).insert(QStringLiteral("Lost")));
    EXPECT_EQ(reported.size(), 1);
    EXPECT_TRUE(CustomersTable(db).insert(QStringLiteral("Back")));
    EXPECT_EQ(CustomersTable(db).names(), QStringList{QStringLiteral("Back")});
}

TEST_P(EngineTest, AStatementUsedBeforeTheConnectionWasLostRunsAgainOnceReconnected)
{
    if (GetParam() == Engine::Sqlite)
        GTEST_SKIP() << "a file has no connection to lose";
    ASSERT_TRUE(CustomersTable(db).insert(QStringLiteral("Before")));
    Database admin;
    ASSERT_TRUE(admin.open(server->url()));
    ASSERT_TRUE(admin.ExecuteDirect(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                                   "WHERE datname = current_database() AND pid <> pg_backend_pid();")));
    EXPECT_FALSE(CustomersTable(db).insert(QStringLiteral("Lost")));
    // The new session has none of the old one's prepared statements.
    EXPECT_TRUE(CustomersTable(db).insert(QStringLiteral("Back")));
    EXPECT_EQ(CustomersTable(db).names(), (QStringList{QStringLiteral("Back"), QStringLiteral("Before")}));
    EXPECT_EQ(reported.size(), 1) << reported.join(QLatin1Char('\n')).toStdString();
}

TEST_P(EngineTest, AWorkerOnAServerTakesOverTheLastWorkersConnectionOnlyWhileItIsIdle)
{
    if (GetParam() == Engine::Sqlite)
        GTEST_SKIP() << "a file has no connection to keep";
    const QString backend = QStringLiteral("SELECT pg_backend_pid();");
    auto workerBackend = [&](const std::function<void(Database&)>& more = {}) {
        WorkerConnection worker(server->url());
        const QStringList pid = QueryRows(worker.db(), backend);
        if (more)
            more(worker.db());
        EXPECT_TRUE(worker.errors().isEmpty()) << worker.errors().join(QLatin1Char('\n')).toStdString();
        return pid.value(0);
    };
    const QString first = workerBackend();
    ASSERT_FALSE(first.isEmpty());
    // Kept for the next worker, but not once it is left inside a transaction.
    EXPECT_EQ(workerBackend([](Database& worker) { ASSERT_TRUE(worker.BeginTransaction()); }), first);
    const QString third = workerBackend();
    EXPECT_NE(third, first);

    // A kept connection whose session the server has ended is not handed on.
    ASSERT_TRUE(db.ExecuteDirect(QStringLiteral("SELECT pg_terminate_backend(?);"), {third.toLongLong()}));
    for (int i = 0; i < 500 && !rows(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE pid = ?;"),
                                     {third.toLongLong()}).isEmpty(); ++i)
        QThread::msleep(10);
    const QString fourth = workerBackend();
    EXPECT_FALSE(fourth.isEmpty());
    EXPECT_NE(fourth, third);
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QLatin1Char('\n')).toStdString();
}

TEST_P(EngineTest, ASaleCutOffFromTheServerStoresNothingAndTheNextSaleIsStored)
{
    if (GetParam() == Engine::Sqlite)
        GTEST_SKIP() << "a file has no connection to lose";
    ProductsTable(db).insert(QStringLiteral("C1"), QStringLiteral("COFFEE"), 2.5, 10);
    {
        const RecordStamp stamp{NewSaleId(), db.localNow()};
        Transaction transaction(db);
        ASSERT_TRUE(transaction.active());
        ASSERT_TRUE(PaymentsTable(db).insert(stamp, 1, QStringLiteral("C1"), QStringLiteral("COFFEE"), 1, QStringLiteral("2.50")));
        Database admin;
        ASSERT_TRUE(admin.open(server->url()));
        ASSERT_TRUE(admin.ExecuteDirect(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                                       "WHERE datname = current_database() AND pid <> pg_backend_pid();")));
        // The rest of the sale must not go on, line by line, in a new connection.
        EXPECT_FALSE(PaymentsTable(db).insert(stamp, 1, QStringLiteral("C1"), QStringLiteral("COFFEE"), 2, QStringLiteral("2.50")));
        EXPECT_FALSE(PaymentsTable(db).insert(stamp, 1, QStringLiteral("C1"), QStringLiteral("COFFEE"), 3, QStringLiteral("2.50")));
        EXPECT_FALSE(transaction.commit());
    }
    EXPECT_EQ(reported.size(), 1) << reported.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(PaymentsTable(db).rowCount(), 0);
    const std::vector<SaleLine> lines = {
        {QStringLiteral("C1"), QStringLiteral("COFFEE"), 2, MoneyAmount::fromCents(250)}};
    EXPECT_TRUE(RecordSale(db, lines, Payment::cash(), 2).committed);
    EXPECT_EQ(PaymentsTable(db).rowCount(), 1);
}

TEST_P(EngineTest, TwoSalesLoweringTheSameStocksInOppositeOrdersBothComplete)
{
    if (GetParam() == Engine::Sqlite)
        GTEST_SKIP() << "a sale on data.db holds the whole file";
    ProductsTable(db).insert(QStringLiteral("P1"), QStringLiteral("ONE"), 1, 10);
    ProductsTable(db).insert(QStringLiteral("P2"), QStringLiteral("TWO"), 2, 10);
    // Another till's sale has lowered P1 and holds its row.
    Database otherTill;
    ASSERT_TRUE(otherTill.open(server->url()));
    Transaction otherSale(otherTill);
    ASSERT_TRUE(otherSale.active());
    ProductsTable(otherTill).lowerStock(QStringLiteral("P1"), 1);

    // This till sells P2, then P1, and waits for the other till.
    bool committed = false;
    std::thread thisTill([&] {
        const std::vector<SaleLine> lines = {
            {QStringLiteral("P2"), QStringLiteral("TWO"), 2, MoneyAmount::fromCents(200)},
            {QStringLiteral("P1"), QStringLiteral("ONE"), 3, MoneyAmount::fromCents(100)}};
        committed = RecordSale(db, lines, Payment::cash(), 1).committed;
    });
    Database watcher;
    ASSERT_TRUE(watcher.open(server->url()));
    for (int i = 0; i < 1000 && QueryRows(watcher, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE "
                                                               "datname = current_database() AND wait_event_type = 'Lock';"))
                                        != QStringList{QStringLiteral("1")};
         ++i)
        QThread::msleep(10);

    // The other till's sale goes on to P2: it must not wait for this till while this till waits for it.
    ProductsTable(otherTill).lowerStock(QStringLiteral("P2"), 1);
    EXPECT_TRUE(otherSale.commit());
    thisTill.join();
    EXPECT_TRUE(committed);
    EXPECT_EQ(rows(QStringLiteral("SELECT barkod, stok FROM urunler ORDER BY barkod;")),
              (QStringList{QStringLiteral("P1|6"), QStringLiteral("P2|7")}));
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QLatin1Char('\n')).toStdString();
}

TEST_P(EngineTest, ASaleWithAFailedLineIsNotReportedAsStored)
{
    if (GetParam() == Engine::Sqlite)
        GTEST_SKIP() << "SQLite stores the other lines; a server refuses the rest of the transaction";
    const RecordStamp stamp{NewSaleId(), db.localNow()};
    Transaction transaction(db);
    ASSERT_TRUE(PaymentsTable(db).insert(stamp, 1, QStringLiteral("C1"), QStringLiteral("COFFEE"), 1, QStringLiteral("2.50")));
    EXPECT_FALSE(PaymentsTable(db).insert(stamp, 1, QStringLiteral("C1"), QStringLiteral("COFFEE"), 1, QStringLiteral("two")));
    EXPECT_FALSE(transaction.commit());
    EXPECT_EQ(PaymentsTable(db).rowCount(), 0);
}

TEST_P(EngineTest, ATillsSaleBehindAnotherTillsLockFailsAtItsLimitAndHoldsNothingWhileItSaysSo)
{
    if (GetParam() == Engine::Sqlite)
        GTEST_SKIP() << "data.db has a busy time-out of its own and no other till";
    ProductsTable(db).insert(QStringLiteral("C1"), QStringLiteral("COFFEE"), 2.5, 10);
    // Another till's sale holds COFFEE's row and is not finished.
    Database otherTill;
    ASSERT_TRUE(otherTill.open(server->url()));
    Transaction otherSale(otherTill);
    ProductsTable(otherTill).lowerStock(QStringLiteral("C1"), 1);

    Database till;
    Database watcher;
    ASSERT_TRUE(watcher.open(server->url()));
    till.setStatementLimits({15, 1});
    QStringList tillReported;
    QStringList sessionWhileReported; // the till's session as the server sees it while the message is up
    qint64 tillSession = 0;
    till.setErrorReporter([&](const QString& message) {
        tillReported << message;
        sessionWhileReported << QueryRows(watcher, QStringLiteral("SELECT state FROM pg_stat_activity WHERE pid = ?;"),
                                          {tillSession});
    });
    ASSERT_TRUE(till.open(server->url()));
    tillSession = QueryRows(till, QStringLiteral("SELECT pg_backend_pid();")).value(0).toLongLong();

    const std::vector<SaleLine> lines = {{QStringLiteral("C1"), QStringLiteral("COFFEE"), 2, MoneyAmount::fromCents(250)}};
    std::atomic<bool> finished = false;
    RecordedSale sale;
    std::thread selling([&] {
        sale = RecordSale(till, lines, Payment::cash(), 1);
        finished = true;
    });
    // Without a limit the sale would wait for as long as the other till does: give up on it after a minute.
    for (int i = 0; i < 6000 && !finished; ++i)
        QThread::msleep(10);
    const bool waitedForTheOtherTill = !finished;
    if (waitedForTheOtherTill)
        otherSale.rollback();
    selling.join();
    ASSERT_FALSE(waitedForTheOtherTill) << "the sale waited for the other till";

    EXPECT_FALSE(sale.committed);
    ASSERT_EQ(tillReported.size(), 1) << tillReported.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(tillReported[0].contains(QStringLiteral("lock timeout"))) << tillReported[0].toStdString();
    EXPECT_EQ(sessionWhileReported, QStringList{QStringLiteral("idle")});
    ASSERT_TRUE(otherSale.commit());
    EXPECT_EQ(PaymentsTable(db).rowCount(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT stok FROM urunler;")), QStringList{QStringLiteral("9")});
    // Once the other till is done the same sale goes through.
    EXPECT_TRUE(RecordSale(till, lines, Payment::cash(), 1).committed);
    EXPECT_EQ(rows(QStringLiteral("SELECT stok FROM urunler;")), QStringList{QStringLiteral("7")});
    EXPECT_EQ(tillReported.size(), 1);
}

TEST_P(EngineTest, AStatementPastTheTillsLimitFailsAlsoInTheSessionAfterAReconnect)
{
    if (GetParam() == Engine::Sqlite)
        GTEST_SKIP() << "data.db's statements are the till's own";
    Database till;
    QStringList tillReported;
    till.setErrorReporter([&](const QString& message) { tillReported << message; });
    till.setStatementLimits({1, 1});
    ASSERT_TRUE(till.open(server->url()));
    const QString longStatement = QStringLiteral("SELECT pg_sleep(20);");
    EXPECT_FALSE(till.Query(longStatement).ok);
    ASSERT_EQ(tillReported.size(), 1);
    EXPECT_TRUE(tillReported[0].contains(QStringLiteral("statement timeout"))) << tillReported[0].toStdString();

    ASSERT_TRUE(db.ExecuteDirect(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                                "WHERE datname = current_database() AND pid <> pg_backend_pid();")));
    EXPECT_FALSE(till.Query(QStringLiteral("SELECT 1;")).ok); // finds the connection lost
    EXPECT_FALSE(till.Query(longStatement).ok);
    ASSERT_EQ(tillReported.size(), 3);
    EXPECT_TRUE(tillReported[2].contains(QStringLiteral("statement timeout"))) << tillReported[2].toStdString();
}

TEST_P(EngineTest, ATillStartingDuringAnotherTillsLongReadNeitherWaitsNorMakesOthersWait)
{
    if (GetParam() == Engine::Sqlite)
        GTEST_SKIP() << "data.db's migration looks at the columns without locking a table";
    // Another till reads every table in a transaction that goes on for a long time (a month's report).
    Database reader;
    ASSERT_TRUE(reader.open(server->url()));
    ASSERT_TRUE(reader.BeginTransaction());
    ASSERT_TRUE(reader.Query(QStringLiteral("SELECT (SELECT count(*) FROM urunler), (SELECT count(*) FROM musteriler), "
                                            "(SELECT count(*) FROM veresiyeler), (SELECT count(*) FROM odemeler);"))
                    .ok);

    // A till starts: the schema is current, so it takes no lock the reader's could hold up (a table-wide one
    // would also make every later statement on that table wait behind it).
    Database starting;
    QStringList startReported;
    starting.setErrorReporter([&](const QString& message) { startReported << message; });
    starting.setStatementLimits({15, 1});
    ASSERT_TRUE(starting.open(server->url()));
    starting.Migrate();
    EXPECT_TRUE(startReported.isEmpty()) << startReported.join(QLatin1Char('\n')).toStdString();
    reader.Rollback();
}

TEST_P(EngineTest, AServerSchemaOfAnOlderVersionIsBroughtUpToDate)
{
    if (GetParam() == Engine::Sqlite)
        GTEST_SKIP() << "MigrationTest covers data.db";
    // The schema as an older version of the program left it: no till column, and no record of the schema.
    ASSERT_TRUE(db.ExecuteDirect(QStringLiteral("ALTER TABLE odemeler DROP COLUMN kasa; DROP TABLE schema_version;")));
    Database starting;
    starting.setErrorReporter([this](const QString& message) { reported << message; });
    ASSERT_TRUE(starting.open(server->url()));
    starting.Migrate();
    EXPECT_TRUE(starting.Query(QStringLiteral("SELECT kasa FROM odemeler;")).ok);
    EXPECT_TRUE(reported.isEmpty()) << reported.join(QLatin1Char('\n')).toStdString();
}

TEST_P(EngineTest, CancelStopsAStatementWhileItRunsAndTheConnectionGoesOn)
{
    const bool onServer = GetParam() == Engine::Postgres;
    // A statement that runs for a long time on each engine (a minute on the server, far longer on data.db).
    const QString longStatement =
        onServer ? QStringLiteral("SELECT pg_sleep(30);")
                 : QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n WHERE x < 10000000000) "
                                  "SELECT count(*) FROM n;");
    Database watcher;
    if (onServer) {
        ASSERT_TRUE(watcher.open(server->url()));
    }
    // The user presses Cancel once the statement runs: data.db asks only while it runs, the server says so.
    const auto running = [&] {
        return !onServer
               || QueryRows(watcher, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE query = ? AND "
                                                    "state = 'active';"),
                            {longStatement})
                      == QStringList{QStringLiteral("1")};
    };
    bool armed = false;
    bool cancelled = false;
    WorkerConnection worker(db.path(), [&] {
        if (armed && !cancelled)
            cancelled = running();
        return cancelled;
    });
    ASSERT_TRUE(worker.isOpen());

    const std::function<QString()> ways[] = {
        [&] { return worker.db().Query(longStatement).error; },
        [&] {
            Statement walked = worker.db().prepare(longStatement);
            EXPECT_FALSE(walked.next());
            return walked.error();
        },
    };
    for (const auto& runLongStatement : ways) {
        armed = true;
        cancelled = false;
        EXPECT_EQ(runLongStatement(), QStringLiteral("interrupted"));
        EXPECT_TRUE(cancelled);
        armed = false;
        cancelled = false;
        EXPECT_EQ(QueryRows(worker.db(), QStringLiteral("SELECT 1;")), QStringList{QStringLiteral("1")});
        if (onServer) {
            EXPECT_EQ(QueryRows(watcher, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE query = ? AND "
                                                        "state = 'active';"),
                                {longStatement}),
                      QStringList{QStringLiteral("0")});
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineTest, ::testing::Values(Engine::Sqlite, Engine::Postgres), EngineName);

TEST(PostgresStatementText, NumbersThePlaceholdersAsSqliteDoes)
{
    const struct
    {
        const char* sql;
        const char* expected;
        int count;
    } cases[] = {
        {"select ?, ?", "select $1, $2", 2},
        {"where a like ?1 or b like ?1", "where a like $1 or b like $1", 1},
        {"values (?2, ?, ?1)", "values ($2, $3, $1)", 3},
        {"where a = '?' and b = \"?\" and c = ?", "where a = '?' and b = \"?\" and c = $1", 1},
        {"select 1", "select 1", 0},
    };
    for (const auto& c : cases) {
        int count = -1;
        EXPECT_EQ(PostgresStatementText(QString::fromUtf8(c.sql), &count), QByteArray(c.expected)) << c.sql;
        EXPECT_EQ(count, c.count) << c.sql;
    }
}

TEST(PostgresServer, AServerUrlIsShownWithoutItsPassword)
{
    const struct
    {
        const char* url;
        const char* shown;
    } cases[] = {
        {"postgresql://till:s3cret@shop-server:5433/quenvale", "postgresql://till@shop-server:5433/quenvale"},
        {"postgresql://till@/quenvale?host=/run/pg&password=s3cret", "postgresql://till@/quenvale?host=/run/pg"},
        {"postgres://till@shop-server/quenvale?password=s3cret&connect_timeout=2",
         "postgres://till@shop-server/quenvale?connect_timeout=2"},
        {"postgresql://postgres@/postgres?host=/tmp/quenvale-pg.x1", "postgresql://postgres@/postgres?host=/tmp/quenvale-pg.x1"},
        {"postgresql://shop-server:5432/quenvale?sslmode=require", "postgresql://shop-server:5432/quenvale?sslmode=require"},
        {"postgresql://till@shop-server/quenvale?password=s3cret", "postgresql://till@shop-server/quenvale"},
        {"postgresql://till:p@ss:w0rd@shop-server/quenvale", "postgresql://till@shop-server/quenvale"},
        {"postgresql://till@shop-server/quenvale?PassWord = s3cret&sslmode=require",
         "postgresql://till@shop-server/quenvale?sslmode=require"},
        // Texts that are no URI at all.
        {"postgres//till:s3cret@shop-server/quenvale", "postgres//till@shop-server/quenvale"},
        {"till:s3cret@shop-server", "till@shop-server"},
        {"host=shop-server password='s3 cret' dbname=quenvale", "host=shop-server dbname=quenvale"},
        {"password=s3cret host=shop-server", "host=shop-server"},
    };
    for (const auto& c : cases) {
        const QString url = QString::fromUtf8(c.url);
        EXPECT_EQ(ShownServerUrl(url), QString::fromUtf8(c.shown)) << c.url;
        EXPECT_EQ(HasPassword(url), url != ShownServerUrl(url)) << c.url;
    }
}

TEST(PostgresServer, WhatLibpqSaysOfAUrlItCannotReadNeverShowsThePassword)
{
    for (const char* url : {"postgresql://till:s3cret@[::1/quenvale", "postgresql://till:s3%zzcret@shop-server/quenvale",
                            "postgresql://till@shop-server/quenvale?password=s3%zzcret"}) {
        QString reason;
        EXPECT_FALSE(CanConnect(QString::fromUtf8(url), &reason)) << url;
        EXPECT_FALSE(reason.isEmpty()) << url;
        EXPECT_FALSE(reason.contains(QStringLiteral("cret"))) << reason.toStdString();
    }
}

TEST(PostgresServer, AnUnreachableServerFailsAtOnceWithTheServersName)
{
    Database db;
    QStringList reported;
    db.setErrorReporter([&reported](const QString& message) { reported << message; });
    EXPECT_FALSE(db.open(QStringLiteral("postgresql://till@/quenvale?host=/nonexistent-folder")));
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains(QStringLiteral("/nonexistent-folder"))) << reported[0].toStdString();
    EXPECT_TRUE(db.recordsTill()); // still the server's database, asked again by the next statement
}

} // namespace
