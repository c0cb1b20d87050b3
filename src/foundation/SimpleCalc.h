#pragma once

#include <windows.h>

#include <string>

// Full-width digits, capitals and operators to their ASCII forms, so that
// numbers typed in full width can be calculated. Anything else above U+00FF
// throws IDS_CANNOT_CONVERT_TO_ASCII naming the character.
char ToHalfWidthChar(wchar_t c);
std::string ToHalfWidthAscii(const std::wstring& text);

enum class CalcToken
{
    End,
    Number,
    Plus,
    Minus,
    Times,
    Divide,
    Power,
    LeftParen,
    RightParen,
    Sin,
    Cos,
    Tan,
    Unknown,
};

// Evaluates the grammar   expression: negation { (+|-) negation }   negation:
// - negation | product   product:    factor { (*|/) factor }   factor:
// operand { ^ operand }   operand:    number | - negation | ( expression ) |
// (sin|cos|tan) ( expression ) with explicit stacks, so deep nesting cannot
// exhaust the thread's stack.
class CSimpleCalcParser
{
public:
    virtual ~CSimpleCalcParser() = default;

protected:
    // Reports a syntax error; the parse stops after it.
    virtual void ReportError(const char* message) = 0;
    // The next token; a number's value goes to value.
    virtual CalcToken NextToken(double& value) = 0;

    // True with m_result set, or false after an error was reported.
    bool Parse();

    double m_number = 0;
    std::string m_tokenText;
    CalcToken m_lookahead = CalcToken::End;
    int m_errorCount = 0;
    double m_result = 0;
};

// Splits an 8-bit text into calculator tokens; blanks and line feeds are
// skipped, the longest token wins.
class CSimpleCalcScanner
{
public:
    void Reset(const std::string* text);
    // The token at the read position; text receives its characters.
    CalcToken Scan(std::string& text);

private:
    size_t ScanNumber(size_t start) const;

    const std::string* m_text = nullptr;
    size_t m_position = 0;
};

// Parsing errors throw IDS_PARSING_ERROR naming the token at which the text
// stopped making sense. Arithmetic results (infinities, not-a-number) are
// returned.
class CSimpleCalc : public CSimpleCalcParser
{
public:
    virtual double Calc(const std::string& text);

protected:
    void ReportError(const char* message) override;
    CalcToken NextToken(double& value) override;

private:
    std::string m_text;
    CSimpleCalcScanner m_scanner;
};
