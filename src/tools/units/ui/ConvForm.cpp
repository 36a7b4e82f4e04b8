/*
 * Builds a window with one group box for each entry of the unit table and fills its result panels
 * as the user types. A change of text and a newly checked unit both end in FamilyChange, which
 * asks ConvertUnits for the lines and copies them into that family's panels. The controls are kept
 * in m_families, where handlers and accessors find them by family. All boxes must be built before
 * FormCreate checks the default units, because checking one already runs the handler.
 */
#include "tools/units/ui/ConvForm.h"

#include "core/MessagePort.h"
#include "core/ui/Named.h"
#include "core/ui/WidgetPrint.h"
#include "core/ui/WindowGeometry.h"
#include "platform/ShellOpen.h"

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>

#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("Conversions");
// Room left for the window manager's frame.
constexpr int kFrameAllowance = 16;

// The input box names of the window's table.
QString boxName(UnitFamily family)
{
    // Listed one by one because edVolume does not follow the edt pattern, so the names cannot be
    // made from the label.
    switch (family) {
    case UnitFamily::Length:
        return QStringLiteral("edtLength");
    case UnitFamily::Mass:
        return QStringLiteral("edtMass");
    case UnitFamily::Volume:
        return QStringLiteral("edVolume");
    case UnitFamily::Speed:
        return QStringLiteral("edtSpeed");
    case UnitFamily::Pressure:
        return QStringLiteral("edtPressure");
    case UnitFamily::Temperature:
        return QStringLiteral("edtTemperature");
    case UnitFamily::Area:
        return QStringLiteral("edtArea");
    case UnitFamily::Angle:
        return QStringLiteral("edtAngle");
    }
    return {};
}

// "sq inch" -> "SqInch", "m/s" -> "Ms": a unit caption as part of a control name.
QString namePart(const QString& caption)
{
    QString part;
    bool wordStart = true;
    for (const QChar c : caption) {
        if (!c.isLetterOrNumber()) {
            // Only a space capitalises what follows; other signs are just dropped, so "km/h"
            // becomes "Kmh".
            wordStart = c.isSpace();
            continue;
        }
        part += wordStart ? c.toUpper() : c;
        wordStart = false;
    }
    return part;
}

QLabel* panel(QWidget* parent, const QString& name, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

TConvForm::TConvForm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("ConvForm"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    m_converterProgram = QCoreApplication::applicationDirPath() + QStringLiteral("/Mittano");

    Close1 = Named(menuBar()->addAction(QStringLiteral("&Close Form")), "Close1");
    Mittano1 = Named(menuBar()->addAction(QStringLiteral("&Mittano")), "Mittano1");
    Mittano1->setToolTip(QStringLiteral("Conversion Tester"));
    Print1 = Named(menuBar()->addAction(QStringLiteral("&Print")), "Print1");
    connect(Close1, &QAction::triggered, this, [this] { Close1Click(); });
    connect(Mittano1, &QAction::triggered, this, [this] { Mittano1Click(); });
    connect(Print1, &QAction::triggered, this, [this] { Print1Click(); });

    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setSpacing(8);
    // Two rows of four, in the order of the table; three or two to a row
    // where the screen is too narrow for four.
    const QList<UnitFamilyInfo>& families = UnitFamilies();
    // Sized in one step before the boxes are built, as buildFamily fills the entries through
    // references.
    m_families.resize(families.size());
    QList<QGroupBox*> boxes;
    int widest = 0;
    for (int i = 0; i < families.size(); ++i) {
        boxes.append(buildFamily(families[i], m_families[i]));
        widest = std::max(widest, boxes.last()->sizeHint().width());
    }
    // The 16 is the grid's left and right margin. In an area 1000 wide, room is 968: boxes 250
    // wide need 4 x 250 + 3 x 8 = 1024 in four columns and 766 in three, so three are used.
    const int room = PlacementArea(this).width() - kFrameAllowance - 16;
    int columns = 4;
    while (columns > 2 && columns * widest + (columns - 1) * grid->horizontalSpacing() > room)
        --columns;
    for (int i = 0; i < boxes.size(); ++i)
        grid->addWidget(boxes[i], i / columns, i % columns);
    setCentralWidget(central);

    FormCreate();
    PlaceOnScreen(this);
}

// Row 0 holds the input box across three columns; below it the unit buttons take column 0 and the
// result panels columns 1 and 2. The controls belong to box, and c keeps plain pointers to them.
QGroupBox* TConvForm::buildFamily(const UnitFamilyInfo& info, FamilyControls& c)
{
    const QString stem = namePart(info.label);
    auto* box = new QGroupBox(info.label, this);
    box->setObjectName(QStringLiteral("gb") + stem);
    auto* grid = new QGridLayout(box);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);

    c.family = info.family;
    c.edit = new QLineEdit(box);
    c.edit->setObjectName(boxName(info.family));
    grid->addWidget(c.edit, 0, 0, 1, 3);

    auto* group = new QButtonGroup(box);
    for (int u = 0; u < info.units.size(); ++u) {
        auto* button = new QRadioButton(info.units[u], box);
        button->setObjectName(QStringLiteral("rb") + stem + namePart(info.units[u]));
        group->addButton(button, u);
        // Appended in the order of info.units, so a position in c.units is the unit index
        // ConvertUnits expects.
        c.units.append(button);
        grid->addWidget(button, u + 1, 0);
    }
    // Thirteen characters, as many as kLongestValueText lets through.
    const int valueWidth = fontMetrics().horizontalAdvance(QStringLiteral("000000000.000")) + 8;
    // Wide enough for the longest unit text a line shows.
    int unitWidth = 0;
    for (const char16_t* widest : {u"Fahrenheit", u"kilograms", u"BIgallons", u"sq inches", u"beaufort"})
        unitWidth = std::max(unitWidth, fontMetrics().horizontalAdvance(QString::fromUtf16(widest)) + 10);
    for (int line = 0; line < info.resultLines; ++line) {
        const QString n = QString::number(line + 1);
        QLabel* value = panel(box, QStringLiteral("lb") + stem + QStringLiteral("Value") + n, Qt::AlignRight);
        QLabel* unit = panel(box, QStringLiteral("lb") + stem + QStringLiteral("Unit") + n, Qt::AlignLeft);
        value->setMinimumWidth(valueWidth);
        unit->setMinimumWidth(unitWidth);
        c.values.append(value);
        c.unitTexts.append(unit);
        grid->addWidget(value, line + 1, 1);
        grid->addWidget(unit, line + 1, 2);
    }
    grid->setColumnStretch(1, 1);
    // The empty row below the last button takes up spare height, so boxes with fewer units keep
    // their rows together at the top.
    grid->setRowStretch(int(info.units.size()) + 1, 1);

    // One handler serves the box and its buttons.
    const UnitFamily family = info.family;
    connect(c.edit, &QLineEdit::textChanged, this, [this, family] { FamilyChange(family); });
    // A change of unit reports two buttons, the one going off and the one going on; the test keeps
    // it to one conversion.
    connect(group, &QButtonGroup::idToggled, this, [this, family](int, bool checked) {
        if (checked)
            FamilyChange(family);
    });
    return box;
}

// Each newly checked button runs FamilyChange with the box still empty, which leaves the panels
// blank. defaultUnit must be a valid index, since value() gives a null pointer for any other.
void TConvForm::FormCreate()
{
    for (const UnitFamilyInfo& info : UnitFamilies())
        controls(info.family).units.value(info.defaultUnit)->setChecked(true);
}

const TConvForm::FamilyControls& TConvForm::controls(UnitFamily family) const
{
    for (const FamilyControls& c : m_families)
        if (c.family == family)
            return c;
    return m_families.front();
}

// -1 means that no button is checked; ConvertUnits answers that with empty lines.
int TConvForm::checkedUnit(const FamilyControls& c) const
{
    for (int u = 0; u < c.units.size(); ++u)
        if (c.units[u]->isChecked())
            return u;
    return -1;
}

void TConvForm::FamilyChange(UnitFamily family)
{
    const FamilyControls& c = controls(family);
    const UnitResult result = ConvertUnits(family, checkedUnit(c), c.edit->text());
    // For "7.5" the box is set to "7", textChanged calls this method again, and the second pass
    // has no fraction left to rewrite. Setting an equal text would emit no signal and leave the
    // panels unfilled, hence the comparison.
    if (result.rewrittenInput && *result.rewrittenInput != c.edit->text()) {
        // A Beaufort number with a fraction: the box gets its whole part,
        // whose change computes the lines (and shows any message) once.
        c.edit->setText(*result.rewrittenInput);
        return;
    }
    for (int line = 0; line < c.values.size(); ++line) {
        // value() gives an empty line when there are fewer lines than panels, so no old result
        // stays visible.
        const UnitLine shown = result.lines.value(line);
        c.values[line]->setText(shown.value);
        c.unitTexts[line]->setText(shown.unit);
    }
    if (!result.message.isEmpty())
        MessagePort::inform(result.message, kCaption);
}

void TConvForm::Close1Click() { close(); }

void TConvForm::Print1Click() { PrintWidgetImage(this); }

// Gives false without a message when the program is not beside the application or cannot be run;
// the menu ignores the result.
bool TConvForm::Mittano1Click()
{
    const QFileInfo program(m_converterProgram);
    if (!program.isFile() || !program.isExecutable())
        return false;
    return StartProgram(program.absoluteFilePath());
}

QLineEdit* TConvForm::inputBox(UnitFamily family) const { return controls(family).edit; }

// An index out of range gives a null pointer, here and in the two panel accessors below.
QRadioButton* TConvForm::unitButton(UnitFamily family, int unit) const { return controls(family).units.value(unit); }

QLabel* TConvForm::valuePanel(UnitFamily family, int line) const { return controls(family).values.value(line); }

QLabel* TConvForm::unitPanel(UnitFamily family, int line) const { return controls(family).unitTexts.value(line); }
