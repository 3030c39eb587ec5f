/*
 * Joins the front end's usage text, a numbered list built from the tool titles and the
 * keystroke-file notes into one UTF-8 string, which main prints ahead of the lesson list.
 */
#include "app/help_text.h"

#include "app/workbench.h"
#include "platform/front_end_options.h"
#include "shell/cp866.h"
#include "shell/screen_dump.h"

namespace workbench {

std::string help_text() {
    std::string text = FRONT_END_USAGE;
    text +=
        "tool flags: fifteen arguments of 0 or 1, or one argument of fifteen such digits\n"
        "  (workbench 111111111111111 offers every entry); 1 offers the main-menu entry, 0 hides it;\n"
        "  with no flags the workbench asks which to offer:\n";
    const auto titles = tool_titles();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const std::string number = std::to_string(i + 1);
        // One-digit numbers get an extra leading space so that the titles line up under entry 10
        // and later; the titles are CP866 and must be converted to match the UTF-8 around them.
        text += "  " + std::string(number.size() < 2 ? " " : "") + number + "  " + utf8_of_cp866(titles[i]) + "\n";
    }
    // The escaped bytes are the UTF-8 root sign, the character that CP866 holds at 251.
    text +=
        "keystroke file: '*NAME' plays NAME back (quote it, or the shell may expand the *);\n"
        "  any other NAME records into a new file NAME, such as lesson.c (an existing file is\n"
        "  never recorded over). While recording, the caption key (byte 251: Alt + keypad 2 5 1,\n"
        "  or a typed \xE2\x88\x9A) asks for a caption that the playback shows.\n";
    return text;
}

}  // namespace workbench
