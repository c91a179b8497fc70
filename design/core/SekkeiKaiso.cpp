/*
 * Walks a sheet's rows of the document's current side and appends a node for each unit price
 * found, going down into construction prices. BuildTree appends the root and hands the list to
 * Builder, whose addSekou calls itself for nested prices. The nodes come out in depth-first order,
 * and the path of open construction prices stops endless recursion.
 */
#include "design/core/SekkeiKaiso.h"

#include "design/core/CVrkSekkei.h"
#include "job/core/VrkDec.h"
#include "job/core/VrkSubFromVrk4.h"

namespace sekkeikaiso {

namespace {

class Builder
{
public:
    // Sekkeikubun 1 takes the Hen collections, another value the Gen ones. BuildTree picks the
    // sheet's side by the same test; the two must agree, or codes would be looked up in the wrong
    // side.
    Builder(const CVrkSekkei& doc, QList<Node>& out)
        : kiso_(doc.Sekkeikubun == 1 ? doc.KisoTanHen : doc.KisoTanGen),
          sekou_(doc.Sekkeikubun == 1 ? doc.SekouTanHen : doc.SekouTanGen), out_(out)
    {
    }

    void addKiso(const Node& parent, int row, const QString& code)
    {
        const int at = CVrkSekkei::CheckKisotan_inCollection(kiso_, code);
        if (at < 1)
            return;
        const CKisotan& price = kiso_[at - 1].kisotan;
        add(parent, row, price.CODE + u'/' + price.Name, QStringLiteral("Kisotan"), 1, at);
    }

    void addSekou(const Node& parent, int row, const QString& code, const QString& rwari,
                  qint32 rwariHyo)
    {
        const int at = CVrkSekkei::CheckSekoutan_inCollection(sekou_, code, rwari, rwariHyo);
        if (at < 1)
            return;
        const CVrkSekouTan& price = sekou_[at - 1];
        // A copy, since appending the children can reallocate out_ and would leave a reference
        // dangling. With a limit of 3, a price at depth 4 is added but not opened.
        const Node node = add(parent, row, price.Sekou.CODE + u'/' + price.Sekou.Name,
                              QStringLiteral("SekoClose"), 2, at);
        // A price that uses itself would never end; the nesting depth is
        // where the calculation stops too.
        if (path_.contains(at) || node.depth - 1 >= VrkDec::gKit.dep)
            return;
        path_.append(at);
        const QList<CGyo>& rows = price.Sekou.gyo;
        for (qsizetype r = 0; r < rows.size(); ++r) {
            switch (VrkSubFromVrk4::GetCodeKind(rows[r].CODE)) {
            case 1:
                addKiso(node, int(r + 1), rows[r].CODE);
                break;
            case 2:
                addSekou(node, int(r + 1), rows[r].CODE, price.RWari, price.RWariHyo);
                break;
            default:
                break;
            }
        }
        // Only the current path counts, so the same price may be opened again under a sibling row.
        path_.removeLast();
    }

private:
    Node add(const Node& parent, int row, const QString& text, const QString& picture, int kind,
             int index)
    {
        Node node;
        // Row 3 of the sheet gets "1/3/", and row 2 inside it "1/3/2/". Skipped rows still use up
        // their number.
        node.key = parent.key + QString::number(row) + u'/';
        node.parentKey = parent.key;
        node.text = text;
        node.picture = picture;
        node.kind = kind;
        node.index = index;
        node.depth = parent.depth + 1;
        out_.append(node);
        return node;
    }

    const QList<CVrkKisoTan>& kiso_;
    const QList<CVrkSekouTan>& sekou_;
    QList<Node>& out_;
    QList<int> path_;
};

} // namespace

QList<Node> BuildTree(const CVrkSekkei& document, const CVrkTanka& sheet)
{
    QList<Node> out;
    Node root;
    root.key = QStringLiteral("1/");
    root.text = sheet.meisyo;
    root.picture = QStringLiteral("Tankahyo");
    out.append(root);
    Builder builder(document, out);
    const CVrkTankaS& side = document.Sekkeikubun == 1 ? sheet.Hen : sheet.Gen;
    for (qsizetype r = 0; r < side.gyo.size(); ++r) {
        const CVrkTankaGyo& row = side.gyo[r];
        if (row.gyotype == 1)
            builder.addKiso(root, int(r + 1), row.Code);
        else if (row.gyotype == 2)
            builder.addSekou(root, int(r + 1), row.Code, side.RWari, side.RWariHyo);
    }
    return out;
}

} // namespace sekkeikaiso
