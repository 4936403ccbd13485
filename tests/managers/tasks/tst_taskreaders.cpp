/*
 * Compares TaskDocumentReader::readList and readItem with TaskXmlReader over tables of list and
 * item documents, and over every truncation and every single-byte change of one rich list.
 * listDisagreement and itemDisagreement run both readers on one body and return text naming the
 * difference, which is empty when they agree. They also report whether the streaming reader
 * decided the body and whether the tree reader accepted it, and the tables pin both. listDocuments
 * then checks that OvPlayTaskManage::parseList ends with the tree reader's tasks on acceptance and
 * keeps its earlier list on refusal.
 */
#include "managers/tasks/OvPlayTaskManage.h"
#include "managers/tasks/TaskDocumentReader.h"
#include "managers/tasks/TaskXmlReader.h"

#include <QtTest>

// The streaming task-document reader against the tree reader over TinyXML-2:
// on every document the streaming one decides, both must accept alike and
// give the same records; on the others the managers fall back to the tree
// reader. The tables also pin which documents the streaming reader decides
// itself, so that a reader that always defers cannot pass.
namespace {

const QByteArray kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
// The three children a task needs to be kept in a list.
const QByteArray kComplete = "<exec/><files/><terminals/>";
// 教 is three bytes in UTF-8.
const QByteArray kTeach = "\xe6\x95\x99";

// Wraps task elements in a TaskList document with a declaration.
QByteArray list(const QByteArray &tasks)
{
    return kDecl + "<TaskList>" + tasks + "</TaskList>";
}

// Builds one Task element; by default it gets the three children a complete task needs.
QByteArray task(const QByteArray &attributes, const QByteArray &children = kComplete)
{
    return "<Task " + attributes + ">" + children + "</Task>";
}

// One toString line per task, so two lists compare as text and a mismatch prints both of them.
QByteArray describe(const std::vector<OvPlayTask> &tasks)
{
    QByteArray s;
    for (const OvPlayTask &t : tasks)
        s += t.toString() + '\n';
    return s;
}

// Empty when the two readers agree on the list; else what differs.
QByteArray listDisagreement(const QByteArray &body, bool *handled = nullptr, bool *accepted = nullptr)
{
    std::vector<OvPlayTask> reference;
    // The tree reader is the reference. Its answer is stored for the caller before any early
    // return, so the tables can check it even for deferred bodies.
    const bool refAccepted = TaskXmlReader::readList(body, "TaskList", "Task", reference);
    std::vector<OvPlayTask> streamed;
    const bool read =
        TaskDocumentReader::readList(body, "TaskList", "Task", streamed) == TaskDocumentReader::Outcome::Read;
    if (handled)
        *handled = read;
    if (accepted)
        *accepted = refAccepted;
    // A deferred body is not compared, since the manager uses the tree reader for it.
    if (!read)
        return {};
    // The streaming reader must never read a body that the tree reader refuses.
    if (!refAccepted)
        return "read by the streaming reader, refused by TinyXML-2";
    const QByteArray a = describe(reference), b = describe(streamed);
    return a == b ? QByteArray() : "tree reader:\n" + a + "streaming reader:\n" + b;
}

// Same check for a single item. Both items start with a marker id, so a deferral that still wrote
// into the item is caught.
QByteArray itemDisagreement(const QByteArray &body, bool *handled)
{
    OvPlayTask reference;
    reference.id = -77;  // untouched when refused
    const bool refAccepted = TaskXmlReader::readItem(body, "Task", reference);
    OvPlayTask streamed;
    streamed.id = -77;
    *handled = TaskDocumentReader::readItem(body, "Task", streamed) == TaskDocumentReader::Outcome::Read;
    if (!*handled)
        return streamed.id == -77 ? QByteArray() : "deferred, but the item was changed";
    if (!refAccepted)
        return "read by the streaming reader, refused by TinyXML-2";
    const QByteArray a = reference.toString(), b = streamed.toString();
    return a == b ? QByteArray() : "tree reader:\n" + a + "\nstreaming reader:\n" + b;
}

// Three tasks with most of what a server writes: every kind of child, both
// quotes, entities, a comment, CDATA and text between the elements.
QByteArray richList()
{
    // Opens with a UTF-8 byte order mark. The CDATA holds a Task that must not be read, and task 3
    // has no files, so both readers must drop it and keep two tasks.
    return "\xEF\xBB\xBF" + kDecl + "\n<TaskList>\n"
        + task("id=\"1\" name=\"Bell &amp; " + kTeach
                   + "\" dur='600' bdate=\"4102444800\" SchemeID=\"2\" en=\"0\"",
               "<exec><e i=\"28800\" n=\"Morning\" rule=\"1\"/><!-- noon --><e i='43200' "
               "n=\"&#x4e2d;\"/></exec>"
               "<files><f i=\"1\" n=\"/media/bells/ring.mp3\" t=\"1\"/><f n=\"/a/&lt;b&gt;.mp3\" "
               "rule=\"3\"/></files>"
               "<TtsInfo tts_text=\"say &quot;hi&quot;\" role=\"1\" speed=\"7\" vol=\"9\" tone=\"2\"/>"
               "<terminals vol=\"60\"><t i=\"5\" vol=\"50\"/>text<t i=\"0\" vol=\"80\"/></terminals>")
        + "<![CDATA[<Task id=\"99\"><exec/><files/><terminals/></Task>]]>\n"
        + task("id=\"2\" type=\"3\" ev=\"80\" em=\"1\" user_code=\"12\"")
        + task("id=\"3\" name=\"no files\"", "<exec/><terminals/>") + "\n</TaskList>\n";
}

}  // namespace

// Runs table-driven list and item cases, then the two sweeps over richList that check agreement on
// thousands of broken variants.
class TestTaskReaders : public QObject
{
    Q_OBJECT
private slots:
    void listDocuments_data();
    void listDocuments();
    void itemDocuments_data();
    void itemDocuments();
    void everyTruncation();
    void everyByteReplaced();
};

// Rows fall in three groups: decided by the streaming reader, accepted but deferred to the tree
// reader, and refused by TinyXML-2 and so never read.
void TestTaskReaders::listDocuments_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("accepted");  // TinyXML-2 accepts it and finds the list
    QTest::addColumn<bool>("handled");  // the streaming reader decides it itself

    const QByteArray one = task("id=\"1\"");
    QTest::newRow("rich list") << richList() << true << true;
    QTest::newRow("every attribute missing") << list("<Task>" + kComplete + "</Task>") << true << true;
    QTest::newRow("every attribute empty") << list(
        task("id=\"\" type=\"\" name=\"\" dur=\"\" bdate=\"\" en=\"\" SchemeID=\"\"",
             "<exec><e i=\"\" n=\"\" rule=\"\"/></exec><files><f n=\"\"/><f i=\"\"/></files>"
             "<TtsInfo tts_text=\"\" role=\"\"/><terminals vol=\"\"><t i=\"\" vol=\"\"/></terminals>"))
                                           << true << true;
    // A leading blank, a sign, a hex prefix, an overflow, an exponent and a tab must give the same
    // values from both readers.
    QTest::newRow("odd numbers") << list(
        task("id=\" 12\" type=\"-5\" mode=\"+7\" dur=\"0x10\" power=\"99999999999999999999\" "
             "user=\"1e3\" lv=\"\t3\" week=\"300\" mgr=\"70000\" bdate=\"-\" edate=\"--4\""))
                                 << true << true;
    // Unknown entities, unterminated references and code points outside Unicode must decode alike
    // in both readers.
    QTest::newRow("entities and character references") << list(task(
        "name=\"&amp;&lt;&gt;&quot;&apos;&#20013;&#x4e2d;&#X4E2D;\"",
        "<exec><e n=\"&#0;cut\"/><e n=\"&#1114111;&#xFFFFFFFF;\"/></exec>"
        "<files><f n=\"/d/&unknown;&amp\"/><f n=\"&lt;&foo;x&#;&#x;&#xZZ;&#12a;\"/></files><terminals/>"))
                                                       << true << true;
    // Carriage returns and line feeds in every combination inside values must come out the same
    // from both readers.
    QTest::newRow("line ends in values")
        << list(task("name=\"a\r\nb\rc\n\rd\n\ne\"", "<exec/><files><f n=\"x\r\n/y\"/></files><terminals/>"))
        << true << true;
    QTest::newRow("markup characters inside values")
        << list(task("name='say \"a>b<c\"'", "<exec/><files><f n=\"/x/<y>/'z'.mp3\"/></files><terminals/>"))
        << true << true;
    QTest::newRow("comments, CDATA and text everywhere")
        << QByteArray(kDecl + "<!-- <TaskList><Task>" + kComplete
                      + "</Task></TaskList> -->text<TaskList>"
                        "<!---->"
                      + one + "<![CDATA[]]>x<!-- -- -->"
                      + task("id=\"2\"",
                             "<exec><![CDATA[<e/>]]></exec>"
                             "<!-->--><files>&amp;<f n=\"a\"/></files><terminals>\n<!--x--></terminals>")
                      + "</TaskList>tail<!---->")
        << true << true;
    // Blanks before the byte order mark, with no declaration after it, are still decided by the
    // streaming reader.
    QTest::newRow("byte order mark after blanks")
        << QByteArray(" \r\n\t\xEF\xBB\xBF" + list(one).mid(kDecl.size())) << true << true;
    QTest::newRow("two declarations") << QByteArray(kDecl + "\n" + list(one)) << true << true;
    QTest::newRow("self-closing list") << QByteArray(kDecl + "<TaskList/>") << true << true;
    // A self-closing task and tasks missing exec, files or terminals are dropped, including task
    // 4, whose exec is nested inside another element. Only task 5, with all three, is kept.
    QTest::newRow("self-closing and incomplete tasks dropped") << list(
        "<Task id=\"1\"/>" + task("id=\"2\"", "<exec/><files/>") + task("id=\"3\"", "<files/><terminals/>")
        + task("id=\"4\"", "<x><exec/></x><files/><terminals/>") + task("id=\"5\""))
                                                               << true << true;
    // Only the first child of each name is read, and only direct children count: e i="2" inside e
    // and f n="a" inside x are not read.
    QTest::newRow("first child of each name counts; nested ones are not children")
        << list(task("id=\"1\"",
                     "<exec><e i=\"1\"><e i=\"2\"/></e></exec><exec><e i=\"3\"/></exec>"
                     "<files><x><f n=\"a\"/></x><f n=\"b\"/></files><files><f n=\"c\"/></files>"
                     "<TtsInfo role=\"1\"/><TtsInfo role=\"2\"/>"
                     "<terminals vol=\"1\"><t i=\"7\"/></terminals><terminals vol=\"2\"/>"))
        << true << true;
    QTest::newRow("unknown elements and attributes")
        << list("<Other id=\"9\">" + kComplete + "</Other><PlanTask/>"
                + task("x=\"1\" ns:y=\"2\" data-z.1=\"3\" \xe5\x90\x8d=\"4\"",
                       "<ns:exec/>" + kComplete + "<Unknown/>"))
        << true << true;
    QTest::newRow("blanks between the parts of tags") << list(
        "<Task\n id = \"1\"\tname\r\n=\r\n'x'   >" + kComplete + "</Task   ><Task id=\"2\"name=\"y\"" + "/>")
                                                      << true << true;
    // The list read is the first top-level TaskList. Task 8 sits inside Head and task 9 in a later
    // TaskList, so only task 1 counts.
    QTest::newRow("list after another document element, a second list ignored")
        << QByteArray(kDecl + "<Head><TaskList>" + task("id=\"8\"") + "</TaskList></Head><TaskList>" + one
                      + "</TaskList><TaskList>" + task("id=\"9\"") + "</TaskList>")
        << true << true;
    QTest::newRow("chinese names cut at 31 bytes")
        << list(task("name=\"" + kTeach.repeated(12) + "\"",
                     "<exec><e n=\"a" + kTeach.repeated(11) + "\"/></exec><files/><terminals/>"))
        << true << true;
    // Everything after a zero byte is ignored, so the garbage there does not cause a refusal.
    QTest::newRow("zero byte ends the document")
        << QByteArray(list(one) + QByteArray(1, '\0') + "<<garbage") << true << true;
    // Fifty levels of nesting are still decided by the streaming reader; the rows below cover 80
    // and 100 levels.
    QTest::newRow("nesting well below the limit") << list(
        task("id=\"1\"", kComplete + QByteArray("<x>").repeated(50) + QByteArray("</x>").repeated(50)))
                                                  << true << true;

    // Accepted, but left to the tree reader.
    QTest::newRow("list below a wrapper element")
        << QByteArray(kDecl + "<Reply>" + list(one).mid(kDecl.size()) + "</Reply>") << true << false;
    // A document type declaration is accepted, but the streaming reader leaves it to the tree
    // reader.
    QTest::newRow("document type") << QByteArray(kDecl + "<!DOCTYPE TaskList>" + list(one).mid(kDecl.size()))
                                   << true << false;
    // The stray end tag ends the document, so the garbage after it causes no refusal; the
    // streaming reader defers on this case.
    QTest::newRow("stray end tag ends the document")
        << QByteArray(list(one) + "</Other><<garbage") << true << false;
    QTest::newRow("blank after the opening bracket")
        << list("< Task id=\"1\">" + kComplete + "</Task>") << true << false;
    QTest::newRow("attributes on an end tag")
        << list("<Task>" + kComplete + "</Task id=\"1\">") << true << false;
    QTest::newRow("vertical tab inside a tag")
        << list("<Task\vid=\"1\">" + kComplete + "</Task>") << true << false;
    // At 80 levels the streaming reader defers while TinyXML-2 still accepts; at 100 levels
    // TinyXML-2 refuses.
    QTest::newRow("nesting between the two limits") << list(
        task("id=\"1\"", kComplete + QByteArray("<x>").repeated(80) + QByteArray("</x>").repeated(80)))
                                                    << true << false;

    // Refused by TinyXML-2 (or no list): the streaming reader must not read them.
    QTest::newRow("empty body") << QByteArray() << false << false;
    QTest::newRow("only blanks") << QByteArray(" \n ") << false << false;
    QTest::newRow("only a declaration") << kDecl << false << false;
    QTest::newRow("no list element") << QByteArray(kDecl + "<tasklist>" + one + "</tasklist>") << false
                                     << false;
    // Text after the root is refused, unlike the garbage after a zero byte in the row above.
    QTest::newRow("text after the last element") << QByteArray(list(one) + "tail") << false << false;
    QTest::newRow("declaration after an element") << QByteArray(list(one) + kDecl) << false << false;
    QTest::newRow("declaration after a comment") << QByteArray("<!-- c -->" + list(one)) << false << false;
    QTest::newRow("processing instruction inside the list") << list("<?pi x?>" + one) << false << false;
    // A repeated attribute is refused even in an element that neither reader uses.
    QTest::newRow("repeated attribute") << list(task("id=\"1\" id=\"2\"")) << false << false;
    QTest::newRow("repeated attribute in an unknown element")
        << list(one + "<x a=\"1\" b=\"2\" a='1'/>") << false << false;
    QTest::newRow("mismatched end tag") << list("<Task id=\"1\">" + kComplete + "</Tsk>") << false << false;
    QTest::newRow("truncated list") << QByteArray(kDecl + "<TaskList>" + one) << false << false;
    QTest::newRow("value without closing quote")
        << list("<Task id=\"1>" + kComplete + "</Task>") << false << false;
    QTest::newRow("attribute without value") << list("<Task id>" + kComplete + "</Task>") << false << false;
    QTest::newRow("unquoted value") << list("<Task id=1>" + kComplete + "</Task>") << false << false;
    QTest::newRow("unterminated comment") << list(one + "<!-- open") << false << false;
    QTest::newRow("unterminated CDATA") << list(one + "<![CDATA[ open") << false << false;
    // The explicit length 12 keeps the leading zero byte plus the 11 bytes of "</TaskList>"; a
    // plain literal would stop at the zero. With the zero inside, the list is never closed and is
    // refused.
    QTest::newRow("zero byte inside the list")
        << QByteArray(list(one).replace("</TaskList>", QByteArray("\0</TaskList>", 12))) << false << false;
    QTest::newRow("name starting with a digit") << list(one + "<1x/>") << false << false;
    QTest::newRow("nesting at TinyXML-2's limit") << list(
        task("id=\"1\"", kComplete + QByteArray("<x>").repeated(100) + QByteArray("</x>").repeated(100)))
                                                  << false << false;
}

// First the two readers are compared, then the table's expectations about acceptance and deferral
// are checked.
void TestTaskReaders::listDocuments()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, accepted);
    QFETCH(bool, handled);
    bool read = false, refAccepted = false;
    const QByteArray difference = listDisagreement(body, &read, &refAccepted);
    QVERIFY2(difference.isEmpty(), difference.constData());
    QCOMPARE(refAccepted, accepted);
    QCOMPARE(read, handled);

    // The manager takes whichever reader decides, and keeps its list on a refusal.
    OvPlayTaskManage m;
    // The manager is first loaded with task 77, so a refusal can be told apart from an empty
    // result.
    QCOMPARE(m.parseList(list(task("id=\"77\""))), 0);
    std::vector<OvPlayTask> reference;
    const bool ok = TaskXmlReader::readList(body, "TaskList", "Task", reference);
    QCOMPARE(m.parseList(body), ok ? 0 : -1);
    const std::vector<OvPlayTask> kept = m.tasks();
    if (ok) {
        QCOMPARE(describe(kept), describe(reference));
    } else {
        QCOMPARE(kept.size(), size_t(1));
        QCOMPARE(kept.front().id, 77);
    }
}

// handled says whether the streaming reader decides the body itself; the tree reader's result is
// the reference either way.
void TestTaskReaders::itemDocuments_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("handled");
    const QByteArray full =
        "<exec><e i=\"60\" n=\"x\"/></exec><files><f n=\"/a/b.mp3\"/></files>"
        "<TtsInfo tts_text=\"t\" role=\"1\"/><terminals vol=\"5\"><t i=\"3\" vol=\"4\"/></terminals>";
    QTest::newRow("single item") << QByteArray(kDecl + task("id=\"4\" name=\"a&amp;b\"", full)) << true;
    // With several top-level elements, the last Task wins.
    QTest::newRow("last of the siblings wins") << QByteArray(
        kDecl + task("id=\"4\"", full) + "<!-- c --><Other/>" + task("id=\"5\" dur=\"9\"", full))
                                               << true;
    // The tree reader stops at the first missing child: what follows it is not read.
    QTest::newRow("no exec: attributes only")
        << QByteArray(kDecl
                      + task("id=\"6\"",
                             "<files><f n=\"a\"/></files><TtsInfo role=\"1\"/><terminals vol=\"5\">"
                             "<t i=\"2\"/></terminals>"))
        << true;
    QTest::newRow("no files: exec only")
        << QByteArray(kDecl
                      + task("id=\"7\"",
                             "<terminals vol=\"5\"><t i=\"2\"/></terminals><TtsInfo role=\"1\"/>"
                             "<exec><e i=\"1\"/></exec>"))
        << true;
    QTest::newRow("no terminals: exec, files and TtsInfo") << QByteArray(
        kDecl + task("id=\"8\"", "<TtsInfo role=\"1\"/><files><f n=\"a\"/></files><exec><e i=\"1\"/></exec>"))
                                                           << true;
    // A self-closing item has no children, yet it is read, keeping its attributes.
    QTest::newRow("self-closing item") << QByteArray(kDecl + "<Task id=\"9\"/>") << true;
    // An item below a wrapper element, a document with no Task, and an unclosed Task are all left
    // to the tree reader.
    QTest::newRow("item below a wrapper")
        << QByteArray(kDecl + "<Tasks>" + task("id=\"4\"", full) + "</Tasks>") << false;
    QTest::newRow("no item") << QByteArray(kDecl + "<TaskList/>") << false;
    QTest::newRow("malformed item") << QByteArray(kDecl + "<Task id=\"1\">") << false;
}

void TestTaskReaders::itemDocuments()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, handled);
    bool read = false;
    const QByteArray difference = itemDisagreement(body, &read);
    QVERIFY2(difference.isEmpty(), difference.constData());
    QCOMPARE(read, handled);
}

// Every prefix of richList, from empty to whole, is checked both as a list document and as an item
// document.
void TestTaskReaders::everyTruncation()
{
    const QByteArray full = richList();
    int read = 0;
    for (int size = 0; size <= full.size(); ++size) {
        const QByteArray body = full.left(size);
        bool handled = false;
        const QByteArray difference = listDisagreement(body, &handled);
        QVERIFY2(difference.isEmpty(), (QByteArray::number(size) + " bytes: " + difference).constData());
        bool itemHandled = false;
        const QByteArray itemDifference = itemDisagreement(body, &itemHandled);
        QVERIFY2(itemDifference.isEmpty(),
                 (QByteArray::number(size) + " bytes: " + itemDifference).constData());
        // Counts the prefixes whose list the streaming reader decided.
        read += handled;
    }
    // Only the whole text and the whole text less its final blank are complete lists.
    QCOMPARE(read, 2);
}

void TestTaskReaders::everyByteReplaced()
{
    // Every byte in turn becomes one of the characters that change a
    // document's shape; the readers must still agree, one way or the other.
    const QByteArray full = richList();
    // The embedded zero byte is part of the set. sizeof counts 16 bytes, 15 characters plus the
    // terminator, and dropping only the last one keeps the zero.
    static const char kShapes[] = "<>/\"'&=!?- \0x;#";
    const QByteArray replacements(kShapes, sizeof kShapes - 1);
    int read = 0, runs = 0;
    for (int at = 0; at < full.size(); ++at) {
        for (char c : replacements) {
            // Writing the same byte back would reproduce richList, so it is skipped.
            if (full[at] == c)
                continue;
            QByteArray body = full;
            body[at] = c;
            bool handled = false;
            const QByteArray difference = listDisagreement(body, &handled);
            QVERIFY2(difference.isEmpty(),
                     ("byte " + QByteArray::number(at) + " as '" + QByteArray(1, c) + "': " + difference)
                         .constData());
            read += handled;
            ++runs;
        }
    }
    // Many of them leave a sound document (a changed name, a blank, an entity):
    // those are decided by the streaming reader, and they must be compared.
    QVERIFY2(read > runs / 10, qPrintable(QStringLiteral("%1 of %2 read").arg(read).arg(runs)));
}

QTEST_GUILESS_MAIN(TestTaskReaders)
#include "tst_taskreaders.moc"
