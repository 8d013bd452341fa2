#pragma once

// The kind of an UndoEntry, by the numbers the history has always used.
enum UndoType {
    UndoTypePageChange = 0,        // the current page changed
    UndoTypeDraw = 1,              // drawing on one lay of a page, or on the edited background
    UndoTypePagesDelete = 2,       // pages deleted
    UndoTypePagesCopy = 3,         // pages duplicated
    UndoTypePageNew = 4,           // a new page
    UndoTypePagesMove = 5,         // pages moved within or between the page list and the set-aside list
    UndoTypeLoadPages = 6,         // pictures imported as pages
    UndoTypeLayOpen = 7,           // a lay shown or hidden
    UndoTypeKeyFrameDupCount = 8,  // the repeat count of a key frame
    UndoTypeBackgroundOpen = 9,    // the background shown or hidden
};
