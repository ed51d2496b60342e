/*
 * Awake hooks SetMyText into the label's rebuild, and SetMyText rewrites the text.
 */
#include "services/TextHelp.h"

namespace velmora {

void TextHelp::Awake() {
    mytext = node().GetComponent<engine::Text>();
    engine::Text* label = mytext.get();
    if (!label) return;
    // The label may call back after this component is gone, hence a checked Ref.
    engine::Ref<TextHelp> self(this);
    label->AddRebuildCallback([self] {
        if (TextHelp* helper = self.get()) helper->SetMyText();
    });
}

void TextHelp::SetMyText() {
    engine::Text* label = mytext.get();
    // Also ends the cycle: text rewritten below holds no ordinary space.
    if (!label || label->text().find(' ') == std::string::npos) return;
    std::string text;
    // A no-break space takes two UTF-8 bytes: "a b" grows from 3 to 4.
    text.reserve(label->text().size() * 2);
    for (char c : label->text()) {
        if (c == ' ')
            text += no_breaking_space;
        else
            text += c;
    }
    label->SetText(std::move(text));
}

}  // namespace velmora
