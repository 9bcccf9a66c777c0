#include <QLineEdit>
#include <sstream>

#include "batch/script_parser.h"
#include "batch/session.h"
#include "lab/lab_compare.h"
#include "window/form1.h"
#include "window/window_fixture.h"

namespace lattirune::batch {
namespace {

// "keys" against the same keys pressed one by one into a second window:
// the same texts, the same laboratory, whatever the length.
TEST(KeysTest, ALongRunOfKeysEndsAsKeyByKey) {
    testing::testApplication();
    struct Row {
        const char* what;
        const char* edit;
        const char* start;
        QString keys;
        int maxLength;  // of the edit in both windows; 0 leaves it
    } rows[] = {
        // "Points=" takes 1 and then 12 on the way and refuses the rest.
        {"points passing through taken values", "Edit21", "", "1" + QString(120, u'2'), 0},
        {"points refused from the third key", "Edit21", "30", "5" + QString(300, u'0'), 0},
        {"a real number read to its 79th character", "Edit25", "", "0." + QString(150, u'1') + "e5", 0},
        {"a character beyond the basic plane at the switch", "Edit20", "",
         QString(78, u'7') + QString::fromUtf8("\xF0\x9F\x98\x80") + QString(100, u'8'), 0},
        {"a full edit cutting a character in two", "Edit12", "1",
         QString(98, u'9') + QString::fromUtf8("\xF0\x9F\x98\x80") + QString(10, u'1'), 100},
        {"a full edit of the usual size", "Edit23", "", QString(32767 + 500, u'3'), 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        std::ostringstream out;
        Session batch(out);
        Session keyByKey(out);
        QLineEdit* edit = batch.form().findChild<QLineEdit*>(row.edit);
        QLineEdit* reference = keyByKey.form().findChild<QLineEdit*>(row.edit);
        ASSERT_TRUE(edit && reference);
        for (QLineEdit* e : {edit, reference}) {
            if (row.maxLength) e->setMaxLength(row.maxLength);
            e->setText(QString::fromLatin1(row.start));
        }

        ParsedScript parsed =
            parseScript("keys " + std::string(row.edit) + " \"" + row.keys.toStdString() + "\"");
        ASSERT_FALSE(parsed.error.has_value()) << parsed.error->what;
        ASSERT_FALSE(batch.check(parsed.commands).has_value());
        ASSERT_FALSE(batch.run(parsed.commands).has_value());

        if (row.keys.size() < 2000) {
            for (qsizetype i = 0; i < row.keys.size(); ++i) {
                const qsizetype length = row.keys[i].isHighSurrogate() && i + 1 < row.keys.size() ? 2 : 1;
                reference->end(false);
                reference->insert(row.keys.mid(i, length));
                i += length - 1;
            }
        } else {
            // Key by key this long a run takes minutes: the edit takes what
            // fits, so 80 keys and then the rest up to the edge show the same.
            for (qsizetype i = 0; i < 80; ++i) reference->insert(row.keys.mid(i, 1));
            reference->insert(row.keys.mid(80, reference->maxLength() - 80));
        }
        EXPECT_EQ(edit->text(), reference->text());
        EXPECT_EQ(batch.form().lab().controls().inputs, keyByKey.form().lab().controls().inputs);
        EXPECT_TRUE(testing::sameModel(batch.model(), keyByKey.model()));
    }
}

}  // namespace
}  // namespace lattirune::batch
