/*
 * Turns one typed line of text into a picture of the formula in a window's cells, or into a
 * message that says what is wrong and where. In the two expression modes the text goes from
 * characters to tokens, to a tree of nodes, then to boxes of cells joined on a common base line;
 * the simpler modes copy the line almost as typed. The box is then checked against the mode's
 * accepted characters and tried at several heights in the window. Text positions travel along from
 * stage to stage, so a thrown Failure can point at a character even when the drawing reveals it.
 */
#include "formula/formula_line.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "formula/drawing_keys.h"
#include "formula/translator.h"
#include "shell/cp866.h"
#include "shell/glyph_codes.h"

namespace workbench {

namespace {

// These texts are single-byte strings in code page 866, so a text's size is also its width on the
// message line.
constexpr std::string_view NO_FORMULA = "Нет формулы!"_cp866;
constexpr std::string_view NO_CLOSING = "Нет закрывающей скобки"_cp866;
constexpr std::string_view NO_OPENING = "Лишняя закрывающая скобка"_cp866;
constexpr std::string_view NO_SECOND_BAR = "Нет второй черты модуля"_cp866;
constexpr std::string_view OPERAND_MISSING = "Пропущено число или буква"_cp866;
// Ends in a space because fail_naming appends the offending name directly, as it also does after
// BRACKET_NEEDED.
constexpr std::string_view UNKNOWN_FUNCTION = "Неизвестная функция "_cp866;
constexpr std::string_view BRACKET_NEEDED = "Нужна скобка после "_cp866;
constexpr std::string_view NOT_ALLOWED = "Недопустимый символ"_cp866;
constexpr std::string_view SECOND_COMMA = "Лишняя запятая"_cp866;
constexpr std::string_view MODULUS_IN_MODULUS = "Нельзя модуль в модуле"_cp866;
constexpr std::string_view NO_GAMMA = "Гамма-функция не рисуется"_cp866;
constexpr std::string_view P_IS_PI = "Буква p - это пи: пишите pi"_cp866;
constexpr std::string_view DOES_NOT_FIT = "Формула не помещается в окне"_cp866;
// Opens a parenthesis that draw_formula_line closes after it has added the number.
constexpr std::string_view AT_POSITION = " (позиция "_cp866;

// No window holds more: a text beyond these, pasted from anywhere, is
// refused before it is read, and no reading nests deeper than a window is wide.
constexpr std::size_t LONGEST_TEXT = 1000;
// Counted by Parser::factor, where each bracket, each sign and each exponent after a caret comes
// through again.
constexpr int DEEPEST_NESTING = 60;

// ---- The text as characters ----

struct Character {
    char32_t code;
    // Counts decoded characters, not bytes: a root sign takes three bytes in UTF-8 but moves the
    // position of what follows by one.
    int position;  // in characters from the text's start
};

// Never fails: a byte that does not begin a complete sequence becomes U+FFFD and the reading goes
// on with the next byte. The tokenizer and plain_line both refuse that code, so the user gets a
// message with the position of the bad byte.
std::vector<Character> decode_utf8(std::string_view text) {
    std::vector<Character> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 1;
        char32_t code = lead;
        if (lead >= 0xF0) length = 4, code = lead & 0x07;
        else if (lead >= 0xE0) length = 3, code = lead & 0x0F;
        else if (lead >= 0xC0) length = 2, code = lead & 0x1F;
        else if (lead >= 0x80) length = 0;  // a continuation byte alone
        // A sequence cut off by the end of the text is refused here, before the loop below would
        // read past it. Length 0, the mark of a stray continuation byte, fails the same test.
        bool good = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; good && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) good = false;
            else code = code << 6 | (next & 0x3F);
        }
        if (!good) {
            code = 0xFFFD;
            // Skips a single byte even when the lead byte promised more, so that a good character
            // right after a damaged one is still read.
            length = 1;
        }
        out.push_back({code, static_cast<int>(out.size())});
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// Thrown by value from any depth of the reading and caught in draw_formula_line alone. Position -1
// means that the trouble belongs to no single character.
struct Failure {
    std::string message;
    int position;
};

[[noreturn]] void fail(std::string_view what, int position) { throw Failure{std::string(what), position}; }
[[noreturn]] void fail_naming(std::string_view what, std::string_view name, int position) {
    std::string message(what);
    message += name.substr(0, 8);  // the message line holds some 40 characters
    throw Failure{message, position};
}

// ---- Tokens ----

enum class Tok {
    // A plus or minus token does not say whether it is a sum's operator or a leading sign; the
    // parser decides by where it stands. Infinity comes from the word "inf" or from its sign.
    Number, Letter, Pi, E, Infinity, Function,
    Plus, Minus, Times, Divide, Caret, Open, Close, Bar, RootSign, Superscript, End,
};

struct Token {
    Tok kind;
    int position;
    std::string text;  // digits with ",", a letter with its index, a function's own name
};

// The spellings pupils use, and the name the drawing writes.
struct Spelling {
    std::string_view typed;
    std::string_view name;
};
// For a name before a bracket the search compares the end of a run of letters, so "arctan" has to
// come before "tan": otherwise "arctan(x)" would be read as the factors a, r, c and the function
// tg.
constexpr std::array<Spelling, 23> SPELLINGS = {{
    {"arcsin", "arcsin"}, {"arccos", "arccos"}, {"arctan", "arctg"},  {"arcctg", "arcctg"},
    {"arccot", "arcctg"}, {"arctg", "arctg"},   {"gamma", "gamma"},   {"asin", "arcsin"},
    {"acos", "arccos"},   {"atan", "arctg"},    {"acot", "arcctg"},   {"sqrt", "sqrt"},
    {"sin", "sin"},       {"cos", "cos"},       {"tan", "tg"},        {"ctg", "ctg"},
    {"cot", "ctg"},       {"abs", "abs"},       {"exp", "exp"},       {"log", "ln"},
    {"tg", "tg"},         {"ln", "ln"},         {"lg", "lg"},
}};  // longest first, so that the longest spelling is found first

bool is_ascii_letter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }
char lower(char32_t c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

// ⁰ ¹ ² ³ ⁴ .. ⁹: the digit, or -1.
int superscript_digit(char32_t c) {
    if (c == 0x2070) return 0;
    if (c == 0x00B9) return 1;
    if (c == 0x00B2) return 2;
    if (c == 0x00B3) return 3;
    // The codes from 0x2074 on run in step with the digits, so 0x2075 gives 5. The digits 1, 2 and
    // 3 lie elsewhere in Unicode and are tested singly above.
    if (c >= 0x2074 && c <= 0x2079) return static_cast<int>(c - 0x2070);
    return -1;
}

// Splits the characters into tokens in one pass. It keeps a reference to the characters, which
// must outlive it, and run hands its token list away, so an object serves for one text.
class Tokenizer {
public:
    explicit Tokenizer(const std::vector<Character>& text) : text_(text) {}

    std::vector<Token> run() {
        while (at_ < text_.size()) next();
        // The closing End token lets the parser look at the current token without a bounds check,
        // since the parser never takes this one. Its position is one past the last character.
        tokens_.push_back({Tok::End, static_cast<int>(text_.size()), {}});
        return std::move(tokens_);
    }

private:
    // Gives 0 past the end, which is no digit, letter or separator, so the loops that collect
    // characters stop there by themselves.
    char32_t peek(std::size_t k = 0) const { return at_ + k < text_.size() ? text_[at_ + k].code : 0; }
    int position() const { return at_ < text_.size() ? text_[at_].position : static_cast<int>(text_.size()); }
    void add(Tok kind, int position, std::string text = {}) { tokens_.push_back({kind, position, std::move(text)}); }

    void next() {
        const char32_t c = peek();
        const int pos = position();
        // Blanks make no token but do separate: "x1" is one letter with an index, while "x 1" is
        // the letter and then a number, a product.
        if (c == ' ' || c == '\t' || c == 0x00A0) { ++at_; return; }
        if (is_ascii_digit(c) || c == '.' || c == ',') return number();
        if (is_ascii_letter(c)) return letters();
        if (superscript_digit(c) >= 0) {
            // Neighbouring raised digits form one exponent, so x followed by ¹² is x to the power
            // 12. A second group after a blank is a new token, which the parser then refuses.
            std::string digits;
            while (superscript_digit(peek()) >= 0) {
                digits += static_cast<char>('0' + superscript_digit(peek()));
                ++at_;
            }
            return add(Tok::Superscript, pos, digits);
        }
        struct Sign {
            char32_t code;
            Tok kind;
        };
        static constexpr Sign SIGNS[] = {
            {'+', Tok::Plus},    {'-', Tok::Minus},     {0x2212, Tok::Minus},  {'*', Tok::Times},
            {0x00B7, Tok::Times}, {0x00D7, Tok::Times},  {0x22C5, Tok::Times},  {'/', Tok::Divide},
            {':', Tok::Divide},  {0x00F7, Tok::Divide}, {'^', Tok::Caret},     {'(', Tok::Open},
            {')', Tok::Close},   {'|', Tok::Bar},       {0x221A, Tok::RootSign}, {0x03C0, Tok::Pi},
            {0x221E, Tok::Infinity},
        };
        for (const Sign& sign : SIGNS)
            if (sign.code == c) {
                ++at_;
                return add(sign.kind, pos);
            }
        // U+FFFD from a damaged byte ends up here too, as do letters outside ASCII other than the
        // Greek pi.
        fail(NOT_ALLOWED, pos);
    }

    // Digits with at most one decimal separator; "." and "," both give the comma.
    void number() {
        const int pos = position();
        std::string text;
        bool separator = false;
        while (is_ascii_digit(peek()) || peek() == '.' || peek() == ',') {
            if (peek() == '.' || peek() == ',') {
                // Refused at the separator itself: in "1.2.3" the position is that of the second
                // point. This check comes before the character is added, so the text never holds
                // two commas.
                if (separator) fail(SECOND_COMMA, position());
                separator = true;
                // A number that begins with its separator gets a leading zero: ".5" becomes "0,5".
                if (text.empty()) text += '0';
                text += ',';
            } else {
                text += static_cast<char>(peek());
            }
            ++at_;
        }
        // A separator with nothing after it is dropped, so "5." is 5. The text is never empty
        // here, because next calls this function on a digit or a separator and either one adds to
        // it.
        if (text.back() == ',') text.pop_back();
        add(Tok::Number, pos, text);
    }

    // Reads a whole run of letters at once, because its meaning depends on what follows. Before a
    // bracket the run must end in a function's name or be a single letter; elsewhere it is a
    // product of letters, and a function's name inside it is an error. Capitals are lowered first,
    // so "Sin(X)" and "sin(x)" give the same tokens.
    void letters() {
        const std::size_t first = at_;
        std::string run;
        while (is_ascii_letter(peek())) {
            run += lower(peek());
            ++at_;
        }
        // Looks beyond blanks without moving at_, so "sin (x)" is still a call, and the blanks and
        // the bracket are left for later calls of next.
        std::size_t after = at_;
        while (after < text_.size() && (text_[after].code == ' ' || text_[after].code == '\t')) ++after;
        const bool bracket_follows = after < text_.size() && text_[after].code == '(';
        const auto position_of = [&](std::size_t k) { return text_[first + k].position; };

        // Has to come before the test for a bracket: "pi(" ends in no function's name and would be
        // refused as an unknown function of more than one letter.
        if (run == "pi") return add(Tok::Pi, position_of(0));    // 2pi(r+1) too
        if (run == "inf") return add(Tok::Infinity, position_of(0));
        if (bracket_follows) {
            // A function's name, maybe after one-letter factors: x sin(x) as "xsin(x)".
            for (const Spelling& s : SPELLINGS) {
                // A match at the end of the run leaves the letters before it as factors. For
                // "xsin(" the name starts at place 1, the letter x is added first, and then the
                // function with the position of its "s".
                if (s.typed.size() > run.size() || !run.ends_with(s.typed)) continue;
                const std::size_t start = run.size() - s.typed.size();
                single_letters(run.substr(0, start), first);
                add(Tok::Function, position_of(start), std::string(s.name));
                return;
            }
            // A single letter before a bracket is a factor, as in x(x+1), and falls through to
            // single_letters below. A longer run such as "foo(" is taken for a mistyped function
            // rather than for a product.
            if (run.size() > 1) fail_naming(UNKNOWN_FUNCTION, run, position_of(0));
        } else {
            // Goes through the starting places from left to right, and at each place through the
            // spellings with the longest first. So "2arcsinx" is reported as a missing bracket
            // after arcsin, not after the sin inside it.
            for (std::size_t k = 0; k < run.size(); ++k)
                for (const Spelling& s : SPELLINGS)
                    if (run.compare(k, s.typed.size(), s.typed) == 0)
                        fail_naming(BRACKET_NEEDED, s.typed, position_of(k));
        }
        single_letters(run, first);
        // Digits right after a letter are its index: x1 is x with a small 1 below.
        if (!tokens_.empty() && tokens_.back().kind == Tok::Letter && is_ascii_digit(peek()))
            while (is_ascii_digit(peek())) {
                tokens_.back().text += static_cast<char>(peek());
                ++at_;
            }
    }

    // Adds one token for each letter, with "pi" taken as a pair and "e" as the constant. The
    // argument first is the run's place in the text, which turns a place in the run into a text
    // position.
    void single_letters(const std::string& run, std::size_t first) {
        for (std::size_t k = 0; k < run.size(); ++k) {
            const int pos = text_[first + k].position;
            // At the last letter the comparison sees one character and fails, so a final "p" goes
            // on to the refusal below.
            if (run.compare(k, 2, "pi") == 0) {
                add(Tok::Pi, pos);
                ++k;
            } else if (run[k] == 'e') {
                add(Tok::E, pos);
            } else if (run[k] == 'p') {
                fail(P_IS_PI, pos);
            } else {
                add(Tok::Letter, pos, std::string(1, run[k]));
            }
        }
    }

    const std::vector<Character>& text_;
    std::size_t at_ = 0;
    std::vector<Token> tokens_;
};

// ---- The formula as a tree ----

enum class Kind {
    // Group stands for parentheses the user typed. Keeping it as a node lets the drawing drop them
    // where the notation already encloses the part, as over a fraction bar, and keep them
    // elsewhere.
    Number, Variable, Pi, E, Infinity,
    Negate, Sum, Product, Quotient, Power, Function, Root, Modulus, Group,
};

struct Node {
    Kind kind;
    int position = -1;
    std::string text;  // a number, a variable with its index, a function's name
    char sign = 0;     // a sum's "+" or "-"
    bool written_times = false;  // a product whose "*" was typed
    // Indexes into the vector of nodes, -1 where there is no child. They are used instead of
    // pointers because the vector moves its elements as it grows. Nodes with one operand use a.
    int a = -1, b = -1;
};

Node node_of(Kind kind, int position, std::string text = {}, char sign = 0, bool written_times = false,
             int a = -1, int b = -1) {
    Node node;
    node.kind = kind;
    node.position = position;
    node.text = std::move(text);
    node.sign = sign;
    node.written_times = written_times;
    node.a = a;
    node.b = b;
    return node;
}

// Reads the tokens by recursive descent, with one method for each strength of binding: expression
// calls term, term calls factor, factor calls power and power calls primary. Each returns the
// index of the node it built, and operands are added before the node that joins them. An object
// reads one formula, since run gives its nodes away.
class Parser {
public:
    explicit Parser(std::vector<Token> tokens) : tokens_(std::move(tokens)) {}

    std::vector<Node> run(int& root) {
        if (peek().kind == Tok::End) fail(NO_FORMULA, -1);
        root = expression();
        // expression stops at the first token it cannot use. A closing bracket there has no
        // partner, since enclosed takes those that have one; anything else, such as the caret in
        // "x²^3", is reported as a missing operand.
        if (peek().kind == Tok::Close) fail(NO_OPENING, peek().position);
        if (peek().kind != Tok::End) fail(OPERAND_MISSING, peek().position);
        return std::move(nodes_);
    }

private:
    const Token& peek() const { return tokens_[at_]; }
    // The reference stays valid while the parser runs, since the token vector is not changed after
    // construction. Callers rely on this when they read a token's position after parsing its
    // operand.
    const Token& take() { return tokens_[at_++]; }
    int add(Node node) {
        nodes_.push_back(std::move(node));
        return static_cast<int>(nodes_.size()) - 1;
    }

    int expression() {
        int left = term();
        while (peek().kind == Tok::Plus || peek().kind == Tok::Minus) {
            const Token& op = take();
            const int right = term();
            // Joining to the left as it goes makes a-b-c mean (a-b)-c.
            left = add(node_of(Kind::Sum, op.position, {}, op.kind == Tok::Plus ? '+' : '-', false, left, right));
        }
        return left;
    }

    bool starts_operand(Tok kind) const {
        switch (kind) {
        case Tok::Number: case Tok::Letter: case Tok::Pi: case Tok::E: case Tok::Infinity:
        case Tok::Function: case Tok::Open: case Tok::RootSign:
            return true;
        case Tok::Bar: return modulus_depth_ == 0;  // inside a modulus a bar closes it
        default: return false;
        }
    }

    // Multiplication without a sign binds exactly as strongly as "*" and "/", and all three group
    // to the left. So 1/2x is read as (1/2)x, with x beside the fraction and not below the bar.
    int term() {
        int left = factor();
        for (;;) {
            const Tok kind = peek().kind;
            if (kind == Tok::Times || kind == Tok::Divide) {
                const Token& op = take();
                const int right = factor();
                left = kind == Tok::Times
                           ? add(node_of(Kind::Product, op.position, {}, 0, true, left, right))
                           : add(node_of(Kind::Quotient, op.position, {}, 0, false, left, right));
            } else if (starts_operand(kind)) {
                // No sign was typed, so the product takes the position of its right operand; a
                // cross that the drawing has to add is then reported there.
                const int position = peek().position;
                const int right = factor();
                left = add(node_of(Kind::Product, position, {}, 0, false, left, right));
            } else {
                return left;
            }
        }
    }

    // Handles a leading sign. The minus takes in the whole power after it, so -x^2 is the negative
    // of x^2. As term asks for a factor after its signs, 2*-3 is accepted too.
    int factor() {
        struct Level {
            int& depth;
            explicit Level(int& d) : depth(d) {
                // The 61st level fails before it goes deeper, which bounds the recursion for a
                // long row of brackets or signs. The destructor lowers the count on every normal
                // return, so parts standing side by side do not add up.
                if (++depth > DEEPEST_NESTING) fail(DOES_NOT_FIT, -1);
            }
            ~Level() { --depth; }
        } level(depth_);
        if (peek().kind == Tok::Minus) {
            const Token& op = take();
            const int operand = factor();
            return add(node_of(Kind::Negate, op.position, {}, 0, false, operand, -1));
        }
        if (peek().kind == Tok::Plus) {
            take();
            // A leading plus leaves no node and so does not appear in the drawing.
            return factor();
        }
        return power();
    }

    // The exponent after a caret is read by factor, which may itself hold a sign or another power;
    // raised digits are complete as they stand. A power written with raised digits cannot be
    // followed directly by a caret.
    int power() {
        const int base = primary();
        if (peek().kind == Tok::Superscript) {
            const Token& digits = take();
            const int exponent = add(node_of(Kind::Number, digits.position, digits.text));
            return add(node_of(Kind::Power, digits.position, {}, 0, false, base, exponent));
        }
        if (peek().kind == Tok::Caret) {
            const Token& caret = take();
            const int exponent = factor();  // 2^-1; 2^3^2 is 2^(3^2)
            return add(node_of(Kind::Power, caret.position, {}, 0, false, base, exponent));
        }
        return base;
    }

    // Called with the opening sign already taken. When the text ends, or another closing sign
    // comes, the message points back at the opening: in "(x+1" that is the first character.
    int enclosed(Tok closing, int opening_position, std::string_view missing) {
        const int inside = expression();
        if (peek().kind != closing) {
            if (peek().kind == Tok::End || peek().kind == Tok::Bar || peek().kind == Tok::Close)
                fail(missing, opening_position);
            fail(OPERAND_MISSING, peek().position);
        }
        take();
        return inside;
    }

    // Shared by bars and abs, whose opening sign is already taken. The depth stays raised through
    // any parentheses inside, so |(|x|)| is refused as well: with one sign for both ends, an inner
    // bar is read as closing.
    int modulus(int opening_position, Tok closing, std::string_view missing) {
        if (modulus_depth_ > 0) fail(MODULUS_IN_MODULUS, opening_position);
        ++modulus_depth_;
        const int inside = enclosed(closing, opening_position, missing);
        --modulus_depth_;
        return add(node_of(Kind::Modulus, opening_position, {}, 0, false, inside, -1));
    }

    int primary() {
        const Token& token = peek();
        switch (token.kind) {
        case Tok::Number: take(); return add(node_of(Kind::Number, token.position, token.text));
        case Tok::Letter: take(); return add(node_of(Kind::Variable, token.position, token.text));
        case Tok::Pi: take(); return add(node_of(Kind::Pi, token.position));
        case Tok::E: take(); return add(node_of(Kind::E, token.position));
        case Tok::Infinity: take(); return add(node_of(Kind::Infinity, token.position));
        case Tok::Open: {
            take();
            const int inside = enclosed(Tok::Close, token.position, NO_CLOSING);
            return add(node_of(Kind::Group, token.position, {}, 0, false, inside, -1));
        }
        case Tok::Bar:
            // Reached where an operand is expected within a modulus, as at the second bar of
            // "||x||". Testing before take keeps the position on that bar.
            if (modulus_depth_ > 0) fail(MODULUS_IN_MODULUS, token.position);
            take();
            return modulus(token.position, Tok::Bar, NO_SECOND_BAR);
        case Tok::RootSign: {
            take();
            // A root sign reaches over one operand and its exponent: √x² is the root of x², while
            // √2x is the root of 2, times x. A longer radicand needs parentheses, which the
            // drawing then leaves out.
            const int radicand = power();
            return add(node_of(Kind::Root, token.position, {}, 0, false, radicand, -1));
        }
        case Tok::Function: return function();
        default: fail(OPERAND_MISSING, token.position);
        }
    }

    int function() {
        const Token& name = take();
        const Token& open = take();  // the tokenizer found "(" after the name
        if (name.text == "gamma") fail(NO_GAMMA, name.position);
        // The message is NO_CLOSING here, because abs was opened with a bracket and not with a
        // bar.
        if (name.text == "abs") return modulus(open.position, Tok::Close, NO_CLOSING);
        const int argument = enclosed(Tok::Close, open.position, NO_CLOSING);
        if (name.text == "sqrt") return add(node_of(Kind::Root, name.position, {}, 0, false, argument, -1));
        if (name.text == "exp") {
            // exp(x) becomes the same tree as e^x, so it is drawn as e with x raised and without
            // the typed parentheses.
            const int e = add(node_of(Kind::E, name.position));
            return add(node_of(Kind::Power, name.position, {}, 0, false, e, argument));
        }
        return add(node_of(Kind::Function, name.position, name.text, 0, false, argument, -1));
    }

    std::vector<Token> tokens_;
    std::size_t at_ = 0;
    std::vector<Node> nodes_;
    int modulus_depth_ = 0;
    int depth_ = 0;
};

// ---- Boxes of cells ----

struct Cell {
    std::uint8_t code = ' ';
    int position = -1;  // the character of the text it draws
};

// A rectangle of cells with a base line (a row of the box).
struct Box {
    int width = 0;
    int height = 1;
    int base = 0;
    std::vector<std::vector<Cell>> cells = {{}};

    int above() const { return base; }               // rows above the base line
    int below() const { return height - 1 - base; }  // rows below it
    const Cell& at(int row, int col) const { return cells[row][col]; }
    Cell& at(int row, int col) { return cells[row][col]; }
    // A glyph in the first column more than a row below the base line (a
    // tall sign's foot): read after an operand, it is taken for an index,
    // and it ends any box but the whole formula's.
    bool first_column_reaches_low() const {
        for (int r = base + 2; r < height; ++r)
            if (width > 0 && cells[r][0].code != ' ') return true;
        return false;
    }
    // The base line's first and last glyph, for what may stand beside them.
    std::uint8_t first_on_base() const { return width > 0 ? cells[base][0].code : ' '; }
    std::uint8_t last_on_base() const { return width > 0 ? cells[base][width - 1].code : ' '; }
};

Box empty_box(int width, int above, int below) {
    Box box;
    box.width = width;
    box.height = above + 1 + below;
    box.base = above;
    box.cells.assign(static_cast<std::size_t>(box.height), std::vector<Cell>(static_cast<std::size_t>(width)));
    return box;
}

// `part` into `box` with its base line `rise` rows above the box's, from column `col`.
void put(Box& box, const Box& part, int col, int rise = 0) {
    const int top = box.base - rise - part.base;
    for (int r = 0; r < part.height; ++r)
        for (int c = 0; c < part.width; ++c)
            if (part.at(r, c).code != ' ') box.at(top + r, col + c) = part.at(r, c);
}

// Boxes side by side on one base line; `rise` lifts a part above it.
struct Piece {
    const Box* box;
    int rise = 0;
};
// Sums the widths and takes the largest reach above and below the base line. The pieces hold
// pointers, so the boxes must live until the call ends; the same box may be given twice, as
// modulus does with its bar.
Box beside(std::initializer_list<Piece> pieces) {
    int width = 0, above = 0, below = 0;
    for (const Piece& p : pieces) {
        width += p.box->width;
        above = std::max(above, p.box->above() + p.rise);
        // A lifted part reaches less far down. A one-row exponent with rise 1 gives -1 here, and
        // the starting value 0 keeps the base line inside the box.
        below = std::max(below, p.box->below() - p.rise);
    }
    Box box = empty_box(width, above, below);
    int col = 0;
    for (const Piece& p : pieces) {
        put(box, *p.box, col, p.rise);
        col += p.box->width;
    }
    return box;
}

Box glyph(std::uint8_t code, int position) {
    Box box = empty_box(1, 0, 0);
    box.at(0, 0) = {code, position};
    return box;
}

Box glyphs(std::string_view codes, int position) {
    Box box = empty_box(static_cast<int>(codes.size()), 0, 0);
    for (std::size_t i = 0; i < codes.size(); ++i)
        box.at(0, static_cast<int>(i)) = {static_cast<std::uint8_t>(codes[i]), position};
    return box;
}

bool is_letter_glyph(std::uint8_t code) { return code >= 'a' && code <= 'z'; }
bool is_digit_glyph(std::uint8_t code) {
    // The comma counts as part of a number, since a digit placed beside it would be read as one of
    // that number's digits.
    return (code >= '0' && code <= '9') || (code >= SMALL_DIGIT_0 && code <= SMALL_DIGIT_0 + 9) || code == ',';
}

// Letters that stand next to each other in one of the translator's function
// names: two such letters side by side could be read as a name.
bool could_start_a_name(std::uint8_t left, std::uint8_t right) {
    static constexpr std::string_view NAMES[] = {"sin", "cos", "tg", "ctg", "arctg", "arcctg",
                                                 "arccos", "arcsin", "ln", "lg", "log"};
    for (std::string_view name : NAMES)
        for (std::size_t i = 0; i + 1 < name.size(); ++i)
            if (name[i] == static_cast<char>(left) && name[i + 1] == static_cast<char>(right)) return true;
    return false;
}

// How the drawing goes: fractions over a bar, or on one line with "/" where
// the window is too low for a bar.
struct Style {
    bool linear = false;
    bool in_exponent = false;  // digits are small there
};

// Turns a subtree into a box from the leaves up: the operands are drawn first, and their sizes
// decide how they are joined. The style is passed down by value, so what a power sets for its
// exponent does not reach its neighbours. The nodes are held by reference and must outlive the
// object.
class Layout {
public:
    Layout(const std::vector<Node>& nodes, Style style) : nodes_(nodes), style_(style) {}

    Box draw(int index) { return draw(index, style_); }

private:
    const Node& node(int index) const { return nodes_[static_cast<std::size_t>(index)]; }
    // Parentheses the notation itself gives: a numerator, an exponent, a radicand.
    int without_group(int index) const {
        while (node(index).kind == Kind::Group) index = node(index).a;
        return index;
    }
    // The leaf at the left or the right end of a subtree, as drawn.
    int leftmost(int index) const {
        const Node& n = node(index);
        switch (n.kind) {
        case Kind::Sum: case Kind::Product: case Kind::Power: return leftmost(n.a);
        // Over a bar the fraction itself is what stands at the left; on one line its numerator
        // begins the row.
        case Kind::Quotient: return style_.linear ? leftmost(n.a) : index;
        default: return index;
        }
    }
    bool ends_in_quotient(int index) const {
        const Node& n = node(index);
        if (n.kind == Kind::Quotient) return true;
        if (n.kind == Kind::Product || n.kind == Kind::Sum) return ends_in_quotient(n.b);
        if (n.kind == Kind::Negate) return ends_in_quotient(n.a);
        return false;
    }

    Box draw(int index, Style style) {
        const Node& n = node(index);
        switch (n.kind) {
        case Kind::Number: {
            // The comma has no small form here and stays as it is: 2^0,5 gets small 0 and 5 around
            // an ordinary comma.
            Box box = glyphs(n.text, n.position);
            if (style.in_exponent)
                for (Cell& cell : box.cells[0])
                    if (cell.code >= '0' && cell.code <= '9')
                        cell.code = static_cast<std::uint8_t>(SMALL_DIGIT_0 + cell.code - '0');
            return box;
        }
        case Kind::Variable: return variable(n);
        case Kind::Pi: return glyph(PI, n.position);
        case Kind::E: return glyph('e', n.position);
        case Kind::Infinity: return glyph(INFINITY_SIGN, n.position);
        case Kind::Negate: {
            const Box sign = glyph('-', n.position);
            const Box operand = draw(n.a, style);
            return beside({{&sign}, {&operand}});
        }
        case Kind::Sum: {
            // Neither operand needs brackets added here: the parser makes a sum on the right of a
            // sign only from a typed group, which draws its own.
            const Box left = draw(n.a, style);
            const Box sign = glyph(static_cast<std::uint8_t>(n.sign), n.position);
            const Box right = draw(n.b, style);
            return beside({{&left}, {&sign}, {&right}});
        }
        case Kind::Product: return product(n, style);
        case Kind::Quotient: return style.linear ? linear_quotient(n, style) : fraction(n, style);
        case Kind::Power: return power(n, style);
        case Kind::Function: {
            const Box name = glyphs(n.text, n.position);
            // The typed parentheses are taken off and drawn anew at the argument's height, so
            // sin((x)) comes out with a single pair.
            const Box argument = parenthesised(draw(without_group(n.a), style), n.position);
            return beside({{&name}, {&argument}});
        }
        case Kind::Root: return root(draw(without_group(n.a), style), n.position);
        case Kind::Modulus: return modulus(draw(without_group(n.a), style), n.position);
        case Kind::Group: return parenthesised(draw(n.a, style), n.position);
        }
        return {};
    }

    // A letter, and its index digits small, half a line down.
    Box variable(const Node& n) {
        const int index = static_cast<int>(n.text.size()) - 1;
        if (index == 0) return glyph(static_cast<std::uint8_t>(n.text[0]), n.position);
        // One row is added below the base line. For x12 the box is three cells wide: x on the base
        // line, then small 1 and 2 in the row below, under columns 1 and 2.
        Box box = empty_box(1 + index, 0, 1);
        box.at(0, 0) = {static_cast<std::uint8_t>(n.text[0]), n.position};
        for (int i = 0; i < index; ++i)
            box.at(1, 1 + i) = {static_cast<std::uint8_t>(SMALL_DIGIT_0 + n.text[1 + i] - '0'), n.position};
        return box;
    }

    Box product(const Node& n, Style style) {
        const Box left = draw(n.a, style);
        const Box right = draw(n.b, style);
        // Side by side where the translator reads the product back: not two
        // numbers, not letters that would spell a name, not before a tall
        // sign that reaches down two rows, not after a divisor written with
        // "/" (it would run on).
        const Node& first_right = node(leftmost(n.b));
        // A typed "*" is kept as a cross. Without one, 2x stays side by side, while "x 2" gets a
        // cross, since the 2 beside x would belong to another reading.
        bool cross = n.written_times || first_right.kind == Kind::Number ||
                     is_digit_glyph(right.first_on_base()) || right.first_column_reaches_low() ||
                     (style.linear && ends_in_quotient(n.a)) ||
                     (is_letter_glyph(left.last_on_base()) && is_letter_glyph(right.first_on_base()) &&
                      could_start_a_name(left.last_on_base(), right.first_on_base()));
        if (!cross) return beside({{&left}, {&right}});
        const Box times = glyph(TIMES_CROSS, n.position);
        return beside({{&left}, {&times}, {&right}});
    }

    // A bar as wide as the wider part, each part centred on it. A bar that
    // would be as wide as a bar in the numerator's first column is made two
    // cells wider: of equal bars in a column the translator takes the upper.
    Box fraction(const Node& n, Style style) {
        // The bar already shows where each part ends, so (a+b)/(c+d) loses both pairs of
        // parentheses.
        const Box top = draw(without_group(n.a), style);
        const Box bottom = draw(without_group(n.b), style);
        int width = std::max(top.width, bottom.width);
        bool bar_in_first_column = false;
        for (int r = 0; r < top.height; ++r) bar_in_first_column |= top.width > 0 && top.at(r, 0).code == BAR;
        // Example: a/b/c has the one-cell fraction a/b over c. Both bars would be one cell wide,
        // so the outer one becomes three and the numerator sits in its middle. When the divisor is
        // wider, the outer bar is longer anyway.
        if (bar_in_first_column && top.width >= bottom.width) width = top.width + 2;
        // The numerator takes all rows above the bar and the divisor all rows below, so the bar's
        // row is the base line. An odd remainder in the centring goes to the right.
        Box box = empty_box(width, top.height, bottom.height);
        const int bar_row = box.base;
        for (int c = 0; c < width; ++c) box.at(bar_row, c) = {BAR, n.position};
        const int top_col = (width - top.width) / 2;
        const int bottom_col = (width - bottom.width) / 2;
        for (int r = 0; r < top.height; ++r)
            for (int c = 0; c < top.width; ++c) box.at(r, top_col + c) = top.at(r, c);
        for (int r = 0; r < bottom.height; ++r)
            for (int c = 0; c < bottom.width; ++c) box.at(bar_row + 1 + r, bottom_col + c) = bottom.at(r, c);
        return box;
    }

    // a/b on one line: the divisor runs on until a sign, so a divisor that is
    // more than one operand gets parentheses.
    Box linear_quotient(const Node& n, Style style) {
        const Box left = draw(n.a, style);
        const Box slash = glyph('/', n.position);
        // Typed parentheses are taken off first and put back below if they are needed: a/(b) is
        // drawn as a/b, while a/(b+c) keeps its pair and does not get two.
        const int divisor = node(n.b).kind == Kind::Group ? without_group(n.b) : n.b;
        Box right = draw(divisor, style);
        const Kind kind = node(divisor).kind;
        const bool single = kind == Kind::Number || kind == Kind::Variable || kind == Kind::Pi ||
                            kind == Kind::E || kind == Kind::Infinity || kind == Kind::Function ||
                            kind == Kind::Root || kind == Kind::Modulus ||
                            (kind == Kind::Power && node(node(divisor).a).kind != Kind::Negate);
        if (!single) right = parenthesised(std::move(right), node(n.b).position);
        return beside({{&left}, {&slash}, {&right}});
    }

    // Draws the exponent in small digits above the right end of the base, or, for a function,
    // between its name and its argument. Parentheses around the whole exponent are dropped, since
    // its height sets it apart.
    Box power(const Node& n, Style style) {
        const Node& base = node(n.a);
        const int exponent_index = without_group(n.b);
        const Node& exponent = node(exponent_index);
        Style raised = style;
        raised.in_exponent = true;
        const Box up = draw(exponent_index, raised);

        // sin²x as school writes it: a power of a function's value right
        // after the name, when it is a whole number (as long as the
        // translator reads there) or a letter.
        if (base.kind == Kind::Function &&
            ((exponent.kind == Kind::Number && exponent.text.find(',') == std::string::npos &&
              exponent.text.size() <= SUFFIX_LIMIT) ||
             (exponent.kind == Kind::Variable && exponent.text.size() == 1))) {
            const Box name = glyphs(base.text, base.position);
            const Box argument = parenthesised(draw(without_group(base.a), style), base.position);
            // The rise counts from the exponent's own base line, so the rows it has below that
            // line are added; its lowest row then stands directly above the name's row.
            const int rise = 1 + up.below();
            return beside({{&name}, {&up, rise}, {&argument}});
        }
        Box lower = draw(n.a, style);
        // Bases that read as one unit take the exponent directly, a typed group with its own
        // parentheses. Others, such as a root, e^x from exp(x), or a function whose exponent did
        // not qualify above, are put in parentheses so that the exponent covers them whole.
        const bool bare = base.kind == Kind::Number || base.kind == Kind::Variable ||
                          base.kind == Kind::Pi || base.kind == Kind::E || base.kind == Kind::Group ||
                          base.kind == Kind::Modulus;
        if (!bare) lower = parenthesised(std::move(lower), base.position);
        // Half a line up: beside a tall base, level with its top.
        const int bottom_of_exponent = std::max(1, lower.above());
        // For a base with two rows above its base line the exponent's lowest row is also two rows
        // up. If the exponent is a fraction with one row below its bar, the rise is 3.
        const int rise = bottom_of_exponent + up.below();
        return beside({{&lower}, {&up, rise}});
    }

    Box parenthesised(const Box& inside, int position) {
        // Up to two rows, as for x with an index, a single sign on the base line is enough. From
        // three rows on, there are separate top, middle and bottom parts, which need at least that
        // height.
        if (inside.height < 3) {
            const Box open = glyph('(', position);
            const Box close = glyph(')', position);
            return beside({{&open}, {&inside}, {&close}});
        }
        Box box = empty_box(inside.width + 2, inside.above(), inside.below());
        put(box, inside, 1);
        const int last = box.width - 1;
        for (int r = 0; r < box.height; ++r) {
            const bool top = r == 0, bottom = r == box.height - 1;
            box.at(r, 0) = {top ? LPAREN_TOP : bottom ? LPAREN_BOTTOM : LPAREN_MIDDLE, position};
            box.at(r, last) = {top ? RPAREN_TOP : bottom ? RPAREN_BOTTOM : RPAREN_MIDDLE, position};
        }
        return box;
    }

    // Mirrors parenthesised, but the bar has one glyph for every row, so a tall modulus is the
    // same sign repeated.
    Box modulus(const Box& inside, int position) {
        if (inside.height < 3) {
            const Box bar = glyph(MODULUS_BAR, position);
            return beside({{&bar}, {&inside}, {&bar}});
        }
        Box box = empty_box(inside.width + 2, inside.above(), inside.below());
        put(box, inside, 1);
        for (int r = 0; r < box.height; ++r) {
            box.at(r, 0) = {MODULUS_BAR, position};
            box.at(r, box.width - 1) = {MODULUS_BAR, position};
        }
        return box;
    }

    // Tick on the base line, the stroke rising beside it to a corner over
    // the radicand, the vinculum from there over it.
    Box root(const Box& radicand, int position) {
        // Two columns are added on the left for the tick and the stroke, and one row on top for
        // the vinculum. Over a one-row radicand the corner comes right above the stroke's foot; a
        // fraction with one row above its bar puts one middle piece between them.
        Box box = empty_box(radicand.width + 2, radicand.above() + 1, radicand.below());
        put(box, radicand, 2);
        const int base = box.base;
        const int corner = base - radicand.above() - 1;
        box.at(base, 0) = {ROOT_TICK, position};
        box.at(base, 1) = {ROOT_STROKE_BOTTOM, position};
        for (int r = corner + 1; r < base; ++r) box.at(r, 1) = {ROOT_STROKE_MIDDLE, position};
        box.at(corner, 1) = {ROOT_CORNER, position};
        for (int c = 2; c < box.width; ++c) box.at(corner, c) = {BAR, position};
        return box;
    }

    const std::vector<Node>& nodes_;
    Style style_;
};

// ---- The window ----

// The glyph as the input mode sees it: a tall sign's parts come with its sign.
std::uint8_t typed_as(std::uint8_t code) {
    switch (code) {
    case LPAREN_BOTTOM: case LPAREN_MIDDLE: case LPAREN_TOP: return '(';
    case RPAREN_BOTTOM: case RPAREN_MIDDLE: case RPAREN_TOP: return ')';
    case ROOT_STROKE_BOTTOM: case ROOT_STROKE_MIDDLE: case ROOT_CORNER: return ROOT_TICK;
    default: return code;
    }
}

bool mode_accepts(const DrawingWindow& window, std::uint8_t code) {
    // The infinity sign is decided by the window's own flag and not by the table of accepted
    // characters.
    if (code == INFINITY_SIGN) return window.infinity_allowed;
    const auto mode = static_cast<std::size_t>(window.mode);
    // Keeps both reads of the table in bounds, as a set's end is the next entry.
    if (mode >= INPUT_MODES) return false;
    constexpr auto table = make_input_class_table();
    // The sets lie end to end in one string without terminators, so the length has to come from
    // the two pointers.
    const std::string_view set(table[mode], static_cast<std::size_t>(table[mode + 1] - table[mode]));
    return set.find(static_cast<char>(typed_as(code))) != std::string_view::npos;
}

// Checks the drawing rather than the text, so signs the layout added are tested as well. The cells
// are visited by rows from the top, so with several refused characters the one reported need not
// be the first in the text.
void check_mode(const Box& box, const DrawingWindow& window) {
    for (int r = 0; r < box.height; ++r)
        for (int c = 0; c < box.width; ++c) {
            const Cell& cell = box.at(r, c);
            if (cell.code != ' ' && !mode_accepts(window, cell.code)) fail(NOT_ALLOWED, cell.position);
        }
}

// The numbers, names and signs of the simple modes go on one line as typed.
Box plain_line(const std::vector<Character>& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && text[first].code == ' ') ++first;
    while (last > first && text[last - 1].code == ' ') --last;
    if (first == last) fail(NO_FORMULA, -1);
    Box box = empty_box(static_cast<int>(last - first), 0, 0);
    for (std::size_t i = first; i < last; ++i) {
        char32_t c = text[i].code;
        // Brings the text to the characters the window uses: "3.5" becomes "3,5" and X becomes x.
        // Blanks between characters stay and take a cell each; a tab is refused, unlike in the
        // tokenizer.
        if (c == '.') c = ',';
        if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
        if (c >= 0x7F || c < ' ') fail(NOT_ALLOWED, text[i].position);
        box.at(0, static_cast<int>(i - first)) = {static_cast<std::uint8_t>(c), text[i].position};
    }
    return box;
}

// The box in the window: from its left column, the base line on the row the
// editor starts on if it can, otherwise as near it as the tall signs allow.
std::optional<LineDrawing> place(const Box& box, const DrawingWindow& window) {
    // In a dialog field a character that fills the last column can move the cursor out of the
    // field, so that column is left free.
    const int usable = window.columns - (window.dialog_field ? 1 : 0);
    if (box.width > usable || box.height > window.rows) return std::nullopt;
    const int middle = window.rows / 2;
    std::vector<int> tops;
    // The upper limit cannot be negative, since a box taller than the window was turned away
    // above.
    const int ideal = std::clamp(middle - box.base, 0, window.rows - box.height);
    // Moves outward from the ideal row, the lower place first. With 7 rows and a box of 3 rows
    // whose base is 1, the ideal top is 2 and the order is 2, 3, 1, 4, 0. The search in tops
    // removes the repeat at distance 0.
    for (int d = 0; d < window.rows; ++d)
        for (int top : {ideal + d, ideal - d})
            if (top >= 0 && top + box.height <= window.rows &&
                std::find(tops.begin(), tops.end(), top) == tops.end())
                tops.push_back(top);
    for (int top : tops) {
        LineDrawing drawing;
        drawing.cells.assign(static_cast<std::size_t>(window.rows),
                             std::string(static_cast<std::size_t>(window.columns), ' '));
        for (int r = 0; r < box.height; ++r)
            for (int c = 0; c < box.width; ++c)
                drawing.cells[static_cast<std::size_t>(top + r)][static_cast<std::size_t>(c)] =
                    static_cast<char>(box.at(r, c).code);
        drawing.cursor_row = top + box.base;
        // The cursor goes right after the drawing, or onto the last usable column when the drawing
        // fills the width.
        drawing.cursor_col = std::min(box.width, usable - 1);
        // A place counts only when keys_for_drawing gives a result for it, with the cursor going
        // from the top left cell to the end of the formula. Otherwise the next place is tried with
        // a fresh drawing.
        if (keys_for_drawing(drawing.cells, window, {0, 0}, {drawing.cursor_row, drawing.cursor_col}))
            return drawing;
    }
    return std::nullopt;
}

// Returns a placed drawing or throws; the calls of fail do not return, so no path runs off the
// end.
LineDrawing draw(std::string_view text, const DrawingWindow& window) {
    // A line copied from elsewhere often ends with its line break.
    while (!text.empty() && std::string_view(" \t\r\n").find(text.back()) != std::string_view::npos)
        text.remove_suffix(1);
    // Measured in bytes, before decoding, so a text with many signs outside ASCII reaches the
    // limit with fewer characters.
    if (text.size() > LONGEST_TEXT) fail(DOES_NOT_FIT, -1);
    const std::vector<Character> characters = decode_utf8(text);
    if (window.mode != InputMode::ConstantExpression && window.mode != InputMode::Formula) {
        const Box line = plain_line(characters);
        check_mode(line, window);
        if (std::optional<LineDrawing> drawing = place(line, window)) return *drawing;
        fail(DOES_NOT_FIT, -1);
    }
    int root = -1;
    const std::vector<Node> nodes = Parser(Tokenizer(characters).run()).run(root);
    // The tree is built once and laid out at most twice: with fraction bars first, then on one
    // line with "/" if no place was found. A character the mode refuses ends the attempt at once,
    // without a second layout.
    for (bool linear : {false, true}) {
        const Box box = Layout(nodes, {linear, false}).draw(root);
        check_mode(box, window);
        if (std::optional<LineDrawing> drawing = place(box, window)) return *drawing;
    }
    fail(DOES_NOT_FIT, -1);
}

}  // namespace

// Errors of the text come back as a message in the result, not as an exception; other exceptions,
// such as a failed allocation, pass through to the caller.
LineDrawing draw_formula_line(std::string_view text, const DrawingWindow& window) {
    try {
        return draw(text, window);
    } catch (const Failure& failure) {
        LineDrawing drawing;
        drawing.message = failure.message;
        drawing.position = failure.position;
        // Positions are counted from 0 inside and shown from 1, so an error at the first character
        // reads as position 1. With -1, as for an empty line, the message stands alone.
        if (failure.position >= 0) {
            drawing.message += AT_POSITION;
            drawing.message += std::to_string(failure.position + 1);
            drawing.message += ')';
        }
        return drawing;
    }
}

}  // namespace workbench
