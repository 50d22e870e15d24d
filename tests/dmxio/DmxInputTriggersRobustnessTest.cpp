// Damaged DMX-input trigger profiles: each decodes to rows (none for a file
// too short), and the rows it gives are evaluated without a crash, whatever
// numbers their cells hold.
#include "core/ZLC1.h"
#include "dmxio/DmxInputTriggers.h"
#include "support/Mutations.h"
#include "support/TestEnv.h"

#include <exception>

namespace {

DmxTriggerRow row(const QString& type, const QString& a, const QString& b, const QString& pb) {
    DmxTriggerRow r;
    r.cells = {type, QStringLiteral("C:\\Shows\\a.ZSQ"), a, b, pb};
    return r;
}

class DmxInputTriggersRobustness : public testsupport::ProgramFolderTest {
  protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        ZLC1::initialiseForStartup();
    }
    void TearDown() override {
        ZLC1::resetToEmpty();
        ProgramFolderTest::TearDown();
    }
    // Decodes and evaluates; a failure text, empty when all went well.
    std::string check(const QByteArray& bytes) {
        try {
            const auto rows = DmxInputProfileFile::decode(bytes);
            if (qint64(rows.size()) > bytes.size() / DmxInputProfileFile::kRecordSize)
                return "more rows than records";
            evaluateDmxTriggers(rows, frame, [](const QString&, const QString&, const QString&) {});
            // What was read is saved again whole.
            if (DmxInputProfileFile::encode(rows).size() !=
                qsizetype(rows.size()) * DmxInputProfileFile::kRecordSize)
                return "saved again with another size";
        } catch (const std::exception& e) {
            return std::string("threw ") + e.what();
        }
        return {};
    }
    platform::Arr<long> frame{1, 512, 200};
};

} // namespace

TEST_F(DmxInputTriggersRobustness, DamagedProfilesGiveRowsThatEvaluate) {
    const QStringList types = {QStringLiteral("Sequence Shortcut"), QStringLiteral("Patch 1 To 1"),
                               QStringLiteral("Start Media File"), QStringLiteral("Submaster")};
    const QByteArray good = DmxInputProfileFile::encode(
        {row(types[0], QStringLiteral("128"), QStringLiteral("5"), QStringLiteral("1")),
         row(types[1], QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("100")),
         row(types[2], QStringLiteral("1"), QStringLiteral("7"), QString())});
    testsupport::MutationPlan plan;
    plan.seed = 61;
    plan.everyLengthUpTo = int(good.size());
    plan.byteFlips = 300;
    plan.burstFlips = 100;
    plan.randomFiles = 60;
    plan.counts = {{356, 2}, {358 + 356, 2}, {2 * 358 + 356, 2}};
    // The three number cells of each record: threshold, playback, channel.
    for (qint64 rec = 0; rec < 3; ++rec)
        plan.numbers.insert(plan.numbers.end(),
                            {{rec * 358 + 280, 25}, {rec * 358 + 331, 15}, {rec * 358 + 346, 10}});
    std::vector<testsupport::Mutant> cases = testsupport::mutate(good, plan);
    // Each numeric cell of each kind of row set to numbers no row should hold.
    const QString values[] = {QStringLiteral("0"),     QStringLiteral("-1"),    QStringLiteral("512"),
                              QStringLiteral("513"),   QStringLiteral("32767"), QStringLiteral("-2147483649"),
                              QStringLiteral("1e308"), QStringLiteral("nan"),   QStringLiteral("&H7FFFFFFF"),
                              QStringLiteral("x")};
    for (const QString& type : types)
        for (int cell = 2; cell <= 4; ++cell)
            for (const QString& v : values) {
                DmxTriggerRow r = row(type, QStringLiteral("1"), QStringLiteral("512"), QStringLiteral("1"));
                r.cells[size_t(cell)] = v;
                cases.push_back({QStringLiteral("%1 cell %2 \"%3\"").arg(type).arg(cell).arg(v),
                                 DmxInputProfileFile::encode({r})});
            }
    for (const auto& m : cases) {
        const std::string failure = check(m.bytes);
        EXPECT_TRUE(failure.empty()) << m.what.toStdString() << ": " << failure;
    }
}
