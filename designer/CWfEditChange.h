#pragma once
// What one edit of the route did, as the designer describes it when the
// edit is complete: its kind, the elements it added and removed, and the
// elements it changed in place with their records before and after. Every
// record carries the element's identifier and its place in the container,
// so that a history can take the edit back and do it again exactly, the
// container's order included. A replaced route is described by its kind
// and counts alone: what was there before is not kept.
#include <cstddef>
#include <string>
#include <vector>

class CWfEditChange {
public:
    enum class Kind {
        Place,     // a node placed
        Connect,   // a line drawn between two nodes
        Move,      // a node dragged
        GroupMove, // a selection dragged
        Bend,      // an inner point of a line's route dragged
        Align,     // the selected nodes put in a row or a column
        Delete,
        Cut,
        Paste,
        Rename,    // the name box's answer taken
        Property,  // a property page saved
        Command,   // a context-menu procedure changed records
        Replace,   // the whole route replaced (new, open, recovery)
    };

    struct Record {
        std::u16string id;
        // Place in the container: for an added or changed element after the
        // edit, for a removed one before it.
        std::size_t at = 0;
        bool line = false;
        std::string text;  // the element's record as saving writes it
    };

    Kind kind = Kind::Place;
    // The menu item's caption for a command, else empty.
    std::u16string name;
    // Added and removed by place, ascending; before[i] and after[i] are the
    // same element, by place too.
    std::vector<Record> added, removed, before, after;
    // A gesture is still going on: the description grows until it ends.
    bool gestureGoing = false;
    // Replace: how many elements left and came (no records are kept).
    std::size_t replacedOld = 0, replacedNew = 0;

    bool IsEmpty() const {
        return kind != Kind::Replace && added.empty() && removed.empty() && after.empty();
    }
    // What the records take, for a history that bounds its memory.
    std::size_t Bytes() const;
};
