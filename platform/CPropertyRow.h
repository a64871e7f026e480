#pragma once
// One row of a property list: a group row that only holds rows, or a value
// row with a caption, a value, a description and a data pointer the owner of
// the list attaches. Plain rows hold a text or a double and may offer a list
// of options; the options are suggestions, never a limit on what can be
// entered. Font, colour and line-style rows derive from this class.
//
// A row owns its sub-rows. Once its top-level row is added to a list, every
// change of structure or value is reported to the list's observer, so a view
// over the list stays current whoever makes the change.
#include <memory>
#include <string>
#include <variant>
#include <vector>

class CPropertyList;

class CPropertyRow {
public:
    enum class Kind { Group, Plain, Font, Color, LineStyle };
    // No value (group rows), a text, or a number.
    using Value = std::variant<std::monostate, std::u16string, double>;

    // A group row.
    explicit CPropertyRow(const std::u16string& groupName);
    // A plain row; data is not owned.
    CPropertyRow(const std::u16string& name, Value value, const std::u16string& description = {},
                 void* data = nullptr);
    virtual ~CPropertyRow();
    CPropertyRow(const CPropertyRow&) = delete;
    CPropertyRow& operator=(const CPropertyRow&) = delete;

    Kind GetKind() const { return m_kind; }
    // A plain row made with a number (see m_numeric).
    bool IsNumeric() const { return m_numeric; }
    bool IsGroup() const { return m_kind == Kind::Group; }
    const std::u16string& GetName() const { return m_name; }
    const std::u16string& GetDescription() const { return m_description; }
    void* GetData() const { return m_data; }
    void SetData(void* data) { m_data = data; }

    const Value& GetValue() const { return m_value; }
    // Plain rows only; other kinds ignore it.
    void SetValue(Value value);
    // The value as text: a text as it stands, a number in its shortest form
    // that reads back to the same double; empty for no value.
    std::u16string GetValueText() const;

    // Appends an option; with unique, an option already listed is not added again.
    void AddOption(const std::u16string& option, bool unique = true);
    const std::vector<std::u16string>& GetOptions() const { return m_options; }

    // Takes the row over and appends it. False for a null row or one that
    // already belongs to a group or list (it stays there), and false with the
    // row deleted when this row holds no sub-rows (only groups do).
    bool AddSubItem(CPropertyRow* row);
    int GetSubItemsCount() const { return static_cast<int>(m_subItems.size()); }
    // Null when the index is out of range.
    CPropertyRow* GetSubItem(int index) const;
    CPropertyRow* GetParent() const { return m_pParent; }
    // Position among the parent's sub-rows, or among the list's top-level rows.
    int GetIndexInParent() const;
    CPropertyList* GetList() const;

    // A row that stands for several values that differ (one row for many
    // elements) shows none of them: an editor shows it blank until a value
    // is set, and any change of the value ends it.
    void SetMixed(bool mixed) { m_mixed = mixed; }
    bool IsMixed() const { return m_mixed; }
    // Counts the changes of the value since the row was made, so that its
    // owner tells an edited row from one left alone, even one set to the
    // value it had.
    unsigned GetValueRevision() const { return m_valueRevision; }

    // The value as an editor shows it.
    virtual std::u16string FormatValue() const;
    // What an editor does with the text the user entered. A text row keeps
    // the text; a number row takes a decimal number and otherwise holds the
    // text as typed. False (nothing changed) for a group row, or when a row
    // of another kind cannot read the text.
    virtual bool SetValueFromText(const std::u16string& text);

protected:
    CPropertyRow(Kind kind, const std::u16string& name, const std::u16string& description,
                 void* data);
    void NotifyValueChanged();

private:
    friend class CPropertyList;

    Kind m_kind;
    std::u16string m_name;
    std::u16string m_description;
    void* m_data = nullptr;
    Value m_value;
    // A row made with a number takes numbers typed into it as numbers again,
    // even after it held a text that was not one.
    bool m_numeric = false;
    bool m_mixed = false;
    unsigned m_valueRevision = 0;
    std::vector<std::u16string> m_options;
    std::vector<std::unique_ptr<CPropertyRow>> m_subItems;
    CPropertyRow* m_pParent = nullptr;
    CPropertyList* m_pList = nullptr;  // set on top-level rows only
};

namespace platform {

// The whole text (white space around it allowed) as a finite decimal number;
// false for anything else, including an empty text.
bool ParseDecimal(const std::u16string& text, double& out);

// A double in its shortest form that reads back to the same value.
std::u16string FormatDouble(double value);

}  // namespace platform
