#include "ui/Layout.h"

#include <stdexcept>
#include <string>

namespace ui {

namespace {

const char* KindName(LayoutValue::Kind kind)
{
    switch (kind) {
    case LayoutValue::Kind::Integer: return "an integer";
    case LayoutValue::Kind::Boolean: return "a boolean";
    case LayoutValue::Kind::String: return "a string";
    case LayoutValue::Kind::Identifier: return "an identifier";
    case LayoutValue::Kind::Set: return "a set";
    }
    return "a value";
}

void Expect(LayoutValue::Kind actual, LayoutValue::Kind wanted)
{
    if (actual != wanted)
        throw std::invalid_argument(std::string("expected ") + KindName(wanted) + ", got " +
                                    KindName(actual));
}

}  // namespace

int LayoutValue::AsInt() const
{
    Expect(Kind_, Kind::Integer);
    return static_cast<int>(Int_);
}

bool LayoutValue::AsBool() const
{
    Expect(Kind_, Kind::Boolean);
    return Int_ != 0;
}

const std::string& LayoutValue::AsString() const
{
    Expect(Kind_, Kind::String);
    return Text_;
}

const std::string& LayoutValue::AsIdent() const
{
    Expect(Kind_, Kind::Identifier);
    return Text_;
}

const std::vector<std::string>& LayoutValue::AsSet() const
{
    Expect(Kind_, Kind::Set);
    return Set_;
}

}  // namespace ui
