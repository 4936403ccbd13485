/*
 * Converts between a comma-separated level text and the levels table. replace parses every item
 * before it touches the table, then empties the table and inserts the entries in the order given.
 * xml reads the rows back, ordered by id.
 */
#include "commands/LevelList.h"

#include "commands/CommandSupport.h"
#include "db/SimDatabase.h"
#include "db/SqlStatement.h"

#include <QStringList>

#include <sqlite3.h>

namespace LevelList {

bool replace(SimDatabase &db, const QString &text, QString *error)
{
    struct Entry
    {
        int id;
        QString name;
        int lv;
        int type;
    };
    QVector<Entry> entries;
    // For example, "1:admin:3:0,,2:guest:1:1" gives two entries, because the empty item between
    // the commas is skipped. A name may hold any text except ':' and ','.
    for (const QString &item : text.split(',', Qt::SkipEmptyParts)) {
        const QStringList f = item.split(':');
        bool okId = false, okLv = false, okType = false;
        if (f.size() == 4) {
            entries.append({f[0].toInt(&okId), f[1], f[2].toInt(&okLv), f[3].toInt(&okType)});
        }
        // An item without exactly four fields leaves all three flags false, so it is refused too.
        // One bad item refuses the whole text before the table changes.
        if (!okId || !okLv || !okType) {
            *error = QStringLiteral("bad level \"%1\" (want id:name:lv:type)").arg(item);
            return false;
        }
    }
    if (db.exec("delete from levels", {}, error) < 0)
        return false;
    for (const Entry &e : entries) {
        if (db.exec("insert into levels(id, name, lv, type) values(?, ?, ?, ?)", {e.id, e.name, e.lv, e.type},
                    error)
            < 0)
            return false;
    }
    return true;
}

QByteArray xml(SimDatabase &db)
{
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LevelList>\n";
    SqlStatement st(db.handle(), "select id, name, lv, type from levels order by id");
    // A statement that failed to prepare yields an empty LevelList, with only the declaration and
    // the enclosing element. Only the name is escaped; the three numbers are written as the table
    // returns them.
    while (st.isValid() && st.step() == SQLITE_ROW) {
        out += "  <Level id=\"" + st.text(0) + "\" name=\"" + CommandSupport::xmlAttribute(st.text(1))
            + "\" lv=\"" + st.text(2) + "\" type=\"" + st.text(3) + "\"/>\n";
    }
    out += "</LevelList>\n";
    return out;
}

}  // namespace LevelList
