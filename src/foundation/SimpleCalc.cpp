/*
 * Evaluates arithmetic text in one pass, without building a tree. Calc points the scanner at its
 * own copy of the text and runs Parse, which pulls tokens through NextToken and keeps pending
 * operands and operators on the two stacks of a CEvaluation. An operator is applied as soon as one
 * that binds no tighter, a closing parenthesis or the end of the text follows it. Syntax errors
 * leave Calc as exceptions from ReportError. Folding full-width characters to 8-bit ones is a
 * separate step, done before Calc.
 */
#include "foundation/SimpleCalc.h"

#include "foundation/ErrorGuard.h"
#include "foundation/StartupGlobals.h"
#include "foundation/Strings.h"
#include "resources/strings/foundation.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Limits values and operators together; Parse tests it before each token, so the stacks cannot
// grow without bound on long nested input.
constexpr size_t kMaxStackDepth = 10000;
constexpr double kPi = 3.141592653589793;

// Group, Sin, Cos and Tan stand on the operator stack for an open parenthesis; the function is
// applied when that parenthesis closes.
enum class CalcOp
{
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    Negate,
    Group,
    Sin,
    Cos,
    Tan,
};

// Binding strength; 0 marks the groups that only a ")" closes. A unary minus
// binds looser than times, divide and power: its operand is a whole product.
int Precedence(CalcOp op)
{
    switch (op) {
    case CalcOp::Add:
    case CalcOp::Subtract:
        return 1;
    // With -2^2 the power binds tighter and is applied first, giving -4; with -2+3 the minus is
    // applied before the addition, giving 1. In 2/-3*4 the minus takes in 3*4, so the divisor is
    // -12.
    case CalcOp::Negate:
        return 2;
    case CalcOp::Multiply:
    case CalcOp::Divide:
        return 3;
    case CalcOp::Power:
        return 4;
    default:
        return 0;
    }
}

bool BinaryOp(CalcToken token, CalcOp& op)
{
    switch (token) {
    case CalcToken::Plus: op = CalcOp::Add; return true;
    case CalcToken::Minus: op = CalcOp::Subtract; return true;
    case CalcToken::Times: op = CalcOp::Multiply; return true;
    case CalcToken::Divide: op = CalcOp::Divide; return true;
    case CalcToken::Power: op = CalcOp::Power; return true;
    default: return false;
    }
}

bool FunctionOp(CalcToken token, CalcOp& op)
{
    switch (token) {
    case CalcToken::Sin: op = CalcOp::Sin; return true;
    case CalcToken::Cos: op = CalcOp::Cos; return true;
    case CalcToken::Tan: op = CalcOp::Tan; return true;
    default: return false;
    }
}

double Radians(double degrees)
{
    return (degrees * kPi) / 180;
}

double Apply(CalcOp op, double a, double b)
{
    switch (op) {
    case CalcOp::Add: return a + b;
    case CalcOp::Subtract: return a - b;
    case CalcOp::Multiply: return a * b;
    case CalcOp::Divide: return a / b;
    // Only Power gets here: ReduceTop handles Negate itself, and group markers are never reduced.
    default: return std::pow(a, b);
    }
}

double ApplyFunction(CalcOp op, double x)
{
    switch (op) {
    case CalcOp::Sin: return std::sin(Radians(x));
    case CalcOp::Cos: return std::cos(Radians(x));
    case CalcOp::Tan: return std::tan(Radians(x));
    default: return x;
    }
}

// The operand and operator stacks of one parse.
class CEvaluation
{
public:
    size_t Depth() const { return m_values.size() + m_ops.size(); }
    void PushValue(double value) { m_values.push_back(value); }
    void PushOp(CalcOp op) { m_ops.push_back(op); }

    // Applies the operators that bind at least as tightly as precedence.
    void ReduceWhile(int precedence)
    {
        // Markers have strength 0, so reducing stops at the innermost open parenthesis and no
        // operator reaches outside it.
        while (!m_ops.empty() && Precedence(m_ops.back()) != 0 && Precedence(m_ops.back()) >= precedence)
            ReduceTop();
    }

    // Closes the innermost group; false when none is open.
    bool CloseGroup()
    {
        // 1 is the weakest operator strength, so everything inside the group is applied and one
        // value remains for its function. Parse calls this only after a complete operand, so the
        // value stack is not empty.
        ReduceWhile(1);
        if (m_ops.empty())
            return false;
        const CalcOp group = m_ops.back();
        m_ops.pop_back();
        m_values.back() = ApplyFunction(group, m_values.back());
        return true;
    }

    // Meaningful only after ReduceWhile(1), when nothing but markers can be left on the stack.
    bool HasOpenGroup() const { return !m_ops.empty(); }
    double Result() const { return m_values.back(); }

private:
    void ReduceTop()
    {
        const CalcOp op = m_ops.back();
        m_ops.pop_back();
        if (op == CalcOp::Negate) {
            m_values.back() = -m_values.back();
            return;
        }
        // The right operand was pushed last: for 10-4, b is 4 and the 10 below it is overwritten
        // with 6.
        const double b = m_values.back();
        m_values.pop_back();
        m_values.back() = Apply(op, m_values.back(), b);
    }

    std::vector<double> m_values;
    std::vector<CalcOp> m_ops;
};

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

bool IsExponentLetter(char c)
{
    return c == 'e' || c == 'E' || c == 'd' || c == 'D';
}

bool IsWordAt(const std::string& text, size_t position, const char* word)
{
    const size_t length = std::strlen(word);
    return text.size() - position >= length && ::_strnicmp(text.c_str() + position, word, length) == 0;
}

}  // namespace

char ToHalfWidthChar(wchar_t c)
{
    if (c <= 0xFF)
        return static_cast<char>(c);
    // The full-width forms lie 0xFEE0 above their ASCII characters: U+FF11 becomes 0x31, the digit
    // 1. U+FF02, U+FF07 and U+FF40 are outside these ranges and throw.
    const bool fullWidth = c == 0xFF01 || (c >= 0xFF03 && c <= 0xFF06) || (c >= 0xFF08 && c <= 0xFF3F) ||
                           (c >= 0xFF5B && c <= 0xFF5E);
    if (fullWidth)
        return static_cast<char>(c - 0xFEE0);
    switch (c) {
    case 0x2018: return 0x60;
    case 0x2019: return 0x27;
    case 0x201D: return 0x22;
    case 0x3000: return 0x20;
    default: throw my::CException(IDS_CANNOT_CONVERT_TO_ASCII, std::wstring(1, c));
    }
}

std::string ToHalfWidthAscii(const std::wstring& text)
{
    std::string ascii;
    ascii.reserve(text.size());
    for (const wchar_t c : text)
        ascii += ToHalfWidthChar(c);
    return ascii;
}

bool CSimpleCalcParser::Parse()
{
    CEvaluation evaluation;
    // Tells a sign from a subtraction: a minus is Negate while an operand is due and Subtract
    // after one.
    bool expectOperand = true;
    m_lookahead = NextToken(m_number);
    for (;;) {
        if (evaluation.Depth() > kMaxStackDepth) {
            ++m_errorCount;
            ReportError("parser stack overflow");
            return false;
        }
        CalcOp op;
        if (expectOperand) {
            if (m_lookahead == CalcToken::Number) {
                evaluation.PushValue(m_number);
                expectOperand = false;
            } else if (m_lookahead == CalcToken::Minus) {
                evaluation.PushOp(CalcOp::Negate);
            } else if (m_lookahead == CalcToken::LeftParen) {
                evaluation.PushOp(CalcOp::Group);
            } else if (FunctionOp(m_lookahead, op)) {
                // The name and its parenthesis push a single marker, so the parenthesis must be
                // the very next token; "sin 30" is a parse error.
                m_lookahead = NextToken(m_number);
                if (m_lookahead != CalcToken::LeftParen)
                    break;
                evaluation.PushOp(op);
            } else {
                break;
            }
        } else if (BinaryOp(m_lookahead, op)) {
            // Equal strength is reduced too, which makes operators group from the left: 8-3-2 is
            // 3, and 2^3^2 is 64.
            evaluation.ReduceWhile(Precedence(op));
            evaluation.PushOp(op);
            expectOperand = true;
        } else if (m_lookahead == CalcToken::RightParen) {
            // The closed group is itself an operand, so expectOperand stays false and a binary
            // operator may follow.
            if (!evaluation.CloseGroup())
                break;
        } else if (m_lookahead == CalcToken::End) {
            evaluation.ReduceWhile(1);
            if (evaluation.HasOpenGroup())
                break;
            m_result = evaluation.Result();
            return true;
        } else {
            break;
        }
        m_lookahead = NextToken(m_number);
    }
    // Syntax errors found by the loop end here with the offending token still the last one read.
    // The false return matters to a ReportError that returns instead of throwing.
    ++m_errorCount;
    ReportError("parse error");
    return false;
}

void CSimpleCalcScanner::Reset(const std::string* text)
{
    // Only the pointer is kept: the text must outlive the scan and stay unchanged.
    m_text = text;
    m_position = 0;
}

size_t CSimpleCalcScanner::ScanNumber(size_t start) const
{
    const std::string& text = *m_text;
    size_t end = start;
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    // A point counts only with a digit after it: ".5" is a number, while "5." gives 5 and leaves
    // the point for the next token.
    if (end + 1 < text.size() && text[end] == '.' && IsDigit(text[end + 1])) {
        end += 2;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
    }
    if (end == start)
        return start;
    if (end < text.size() && IsExponentLetter(text[end])) {
        size_t exponent = end + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-'))
            ++exponent;
        // Without a digit the letter is not taken: "1e-3" is one number, but "2e" gives 2 and then
        // an unknown token.
        if (exponent < text.size() && IsDigit(text[exponent])) {
            end = exponent;
            while (end < text.size() && IsDigit(text[end]))
                ++end;
        }
    }
    return end;
}

CalcToken CSimpleCalcScanner::Scan(std::string& text)
{
    const std::string& input = *m_text;
    while (m_position < input.size() && IsBlank(input[m_position]))
        ++m_position;
    text.clear();
    if (m_position == input.size())
        return CalcToken::End;

    const size_t start = m_position;
    const size_t numberEnd = ScanNumber(start);
    if (numberEnd != start) {
        text = input.substr(start, numberEnd - start);
        m_position = numberEnd;
        return CalcToken::Number;
    }
    static const struct
    {
        const char* word;
        CalcToken token;
    } kWords[] = {{"sin", CalcToken::Sin}, {"cos", CalcToken::Cos}, {"tan", CalcToken::Tan}};
    for (const auto& word : kWords) {
        if (IsWordAt(input, start, word.word)) {
            text = input.substr(start, 3);
            m_position += 3;
            return word.token;
        }
    }
    text = input.substr(start, 1);
    ++m_position;
    switch (text[0]) {
    case '+': return CalcToken::Plus;
    case '-': return CalcToken::Minus;
    case '*': return CalcToken::Times;
    case '/': return CalcToken::Divide;
    case '^': return CalcToken::Power;
    case '(': return CalcToken::LeftParen;
    case ')': return CalcToken::RightParen;
    default: return CalcToken::Unknown;
    }
}

double CSimpleCalc::Calc(const std::string& text)
{
    // Copied into the member because the scanner keeps a pointer to it. Parse's answer needs no
    // test, as ReportError throws and m_result is read only after success.
    m_text = text;
    m_scanner.Reset(&m_text);
    Parse();
    return m_result;
}

void CSimpleCalc::ReportError(const char* message)
{
    const std::string detail = std::string(message) + " at token '" + m_tokenText + "'";
    std::wstring wide;
    ToWide(CP_THREAD_ACP, detail.c_str(), detail.size(), wide);
    throw my::CException(IDS_PARSING_ERROR, wide);
}

CalcToken CSimpleCalc::NextToken(double& value)
{
    const CalcToken token = m_scanner.Scan(m_tokenText);
    if (token != CalcToken::Number)
        return token;
    // A "d" exponent scales like "e": run-time libraries differ on whether
    // they read it, and a number read only in part would be a different value.
    std::string number = m_tokenText;
    for (char& c : number) {
        if (c == 'd' || c == 'D')
            c = 'e';
    }
    char* end = nullptr;
    // The explicit locale keeps the thread's own from deciding the decimal point. With the letter
    // replaced, "1d3" reads as 1000, and the end check rejects a token that was read only in part.
    value = ::_strtod_l(number.c_str(), &end, ClassicLocale());
    if (end != number.c_str() + number.size())
        ReportError("parse error");
    return token;
}
