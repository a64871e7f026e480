/*
 * Finds the handler for a message, command or control notification by walking static tables from
 * the object's own class towards the root. The virtual GetMessageMap supplies the starting table
 * and each table's base function the next. Commands and notifications are dispatched here through
 * the entry's thunk, while FindMessageEntry only returns the entry and leaves the call to its
 * caller.
 */
#include "platform/CCmdTarget.h"

IMPLEMENT_DYNCREATE(CCmdTarget, CObject)

const CMsgMap* CCmdTarget::GetThisMessageMap() {
    static const CMsgMapEntry entries[] = {{CMsgMapEntry::End, 0, 0, 0, nullptr}};
    // The null base ends every walk that reaches this table.
    static const CMsgMap map = {nullptr, entries};
    return &map;
}

const CMsgMapEntry* CCmdTarget::FindMessageEntry(UINT message) const {
    for (const CMsgMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const CMsgMapEntry* e = map->entries; e->kind != CMsgMapEntry::End; ++e) {
            if (e->kind == CMsgMapEntry::Message && e->message == message) return e;
        }
    }
    return nullptr;
}

bool CCmdTarget::OnCmdMsg(UINT id, int code, void* extra) {
    const bool update = code == CN_UPDATE_COMMAND_UI;
    if (!update && code != CN_COMMAND) return false;
    for (const CMsgMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const CMsgMapEntry* e = map->entries; e->kind != CMsgMapEntry::End; ++e) {
            const bool single =
                e->kind == (update ? CMsgMapEntry::UpdateUi : CMsgMapEntry::Command);
            const bool range =
                e->kind == (update ? CMsgMapEntry::UpdateUiRange : CMsgMapEntry::CommandRange);
            // Single entries store the same first and last id, so one test serves both kinds.
            // Table order decides overlaps: with 100..110 listed before a single 105, the range
            // takes 105.
            if ((single || range) && id >= e->idFirst && id <= e->idLast) {
                e->thunk(this, id, reinterpret_cast<LPARAM>(extra));
                // The thunk's result is ignored; a match alone counts as handled.
                return true;
            }
        }
    }
    return false;
}

bool CCmdTarget::OnNotifyMsg(UINT id, UINT code) {
    for (const CMsgMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const CMsgMapEntry* e = map->entries; e->kind != CMsgMapEntry::End; ++e) {
            if (e->kind == CMsgMapEntry::Notify && e->message == code && e->idFirst == id) {
                e->thunk(this, id, 0);
                return true;
            }
        }
    }
    return false;
}
