// Reads the type-library table and writes the C++ interface header, the
// dispatch tables and the readable description. Run by the build:
//   TypeLibGen <table> <header> <dispatch source> <description> <stubs header>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// How a parameter is passed. In goes by value or const reference. Out and InOut go through a
// pointer, and after a successful call the generated thunk writes that pointer's value back into
// the caller's argument. ParseParams sets Out or InOut from an "out " or "in/out " prefix on the
// name, and a VARIANT* type forces InOut.
enum class Dir {
    In,
    Out,
    InOut
};
// Get and Put members take the get_ and put_ prefixes in their C++ names and print as propget and
// propput in the description. A kind cell may end in " hidden", which Parse strips into
// Member::hidden before it matches the kind.
enum class Kind {
    Method,
    Get,
    Put
};

struct Param {
    std::string name;
    std::string type;
    Dir dir = Dir::In;
};

// One member row of an interface or events type, read from five cells: name, dispid, kind,
// parameters and result. A result does not go into params; it becomes a trailing pointer parameter
// named result in the C++ signature.
struct Member {
    std::string name;
    int dispid = 0;
    Kind kind = Kind::Method;
    bool hidden = false;
    std::vector<Param> params;
    std::string result; // empty: none
};

// A row of an enum (a constant and its value) or of a record (a field name, with the field's type
// kept in value).
struct Row {
    std::string name;
    std::string value;
};

// head holds the cells after the kind, and Parse checks their count for each kind, so every type
// has a name at head[0] and a GUID at head[1]. The later cells differ by kind: an interface has
// its base at head[2] and its help text at head[3], and an events type has its help text at
// head[2].
struct Type {
    std::string what; // interface, events, coclass, enum, record, library
    std::vector<std::string> head;
    std::vector<Member> members;
    std::vector<Row> rows;
    std::string Name() const { return head.at(0); }
    std::string Guid() const { return head.at(1); }
};

// The message carries the table's line number, and main prefixes the table's path and exits with
// 1.
[[noreturn]] void Fail(int line, const std::string& message) {
    throw std::runtime_error("line " + std::to_string(line) + ": " + message);
}

// Leading blanks are spaces and tabs only, and trailing ones also include a carriage return, so "
// Width \r" gives "Width". An all-blank string gives an empty one.
std::string Trim(std::string s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// std::getline drops the empty part after a final separator, so it is added back here: "a|b|"
// yields "a", "b" and "", three cells, which keeps the cell counts that Parse checks exact. An
// empty string yields no parts at all.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep))
        parts.push_back(Trim(part));
    if (!s.empty() && s.back() == sep)
        parts.emplace_back();
    return parts;
}

// Each comma-separated item must read "name: type" and is split at its first colon, so "out done:
// VARIANT_BOOL" gives an Out parameter named done of type VARIANT_BOOL. A lone "-", or an empty
// cell, gives no parameters.
std::vector<Param> ParseParams(const std::string& text, int line) {
    std::vector<Param> params;
    if (text == "-")
        return params;
    for (const std::string& item : Split(text, ',')) {
        const auto colon = item.find(':');
        if (colon == std::string::npos)
            Fail(line, "parameter without a type: " + item);
        Param p;
        std::string name = Trim(item.substr(0, colon));
        p.type = Trim(item.substr(colon + 1));
        if (name.rfind("in/out ", 0) == 0) {
            p.dir = Dir::InOut;
            // Both substr calls cut exactly the prefix just matched: 7 characters for "in/out "
            // and 4 for "out ".
            name = name.substr(7);
        } else if (name.rfind("out ", 0) == 0) {
            p.dir = Dir::Out;
            name = name.substr(4);
        }
        // The spaced name would not be a valid identifier in the generated signatures and thunks.
        if (name == "new value")
            name = "NewValue";
        // Dropping the star also keeps the model from taking VARIANT* for an interface pointer,
        // since IsInterfacePtr accepts any type ending in '*'.
        if (p.type == "VARIANT*") { // the callee may write the caller's variant
            p.type = "VARIANT";
            p.dir = Dir::InOut;
        }
        p.name = name;
        params.push_back(p);
    }
    return params;
}

// Lines are counted from 1, including blank lines and # comment lines, so Fail reports each line
// as it stands in the table. A line whose first character is not a space opens a type; an indented
// line adds a row or member to the type opened last.
std::vector<Type> Parse(const std::string& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot open " + file);
    std::vector<Type> types;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (Trim(text).empty() || Trim(text)[0] == '#')
            continue;
        // Only a leading space marks a row. A line indented by a tab is read as a type line.
        const bool indented = text[0] == ' ';
        std::vector<std::string> cells = Split(text, '|');
        if (!indented) {
            Type t;
            t.what = cells.at(0);
            t.head.assign(cells.begin() + 1, cells.end());
            // The number of cells expected after the kind: a coclass line has seven cells in all,
            // and an enum or record line has three.
            static const std::map<std::string, std::size_t> sizes{{"library", 5}, {"interface", 4}, {"events", 3},
                                                                  {"coclass", 6}, {"enum", 2},      {"record", 2}};
            const auto size = sizes.find(t.what);
            if (size == sizes.end() || t.head.size() != size->second)
                Fail(line, "unknown or malformed type line");
            types.push_back(t);
            continue;
        }
        if (types.empty())
            Fail(line, "row outside a type");
        Type& t = types.back();
        // Enums and records take name/value rows. Every other kind, including library and coclass,
        // takes five-cell member rows.
        if (t.what == "enum" || t.what == "record") {
            if (cells.size() != 2)
                Fail(line, "a row has two cells");
            t.rows.push_back({cells[0], cells[1]});
            continue;
        }
        if (cells.size() != 5)
            Fail(line, "a member has five cells");
        Member m;
        m.name = cells[0];
        // std::stoi throws std::invalid_argument on a non-numeric dispid. main still reports it,
        // but without a line number.
        m.dispid = std::stoi(cells[1]);
        std::string kind = cells[2];
        // With kind "get hidden", hidden is set and kind becomes "get". The length test keeps the
        // substr within range.
        if (kind.size() > 7 && kind.substr(kind.size() - 7) == " hidden") {
            m.hidden = true;
            kind = kind.substr(0, kind.size() - 7);
        }
        if (kind == "method")
            m.kind = Kind::Method;
        else if (kind == "get")
            m.kind = Kind::Get;
        else if (kind == "put")
            m.kind = Kind::Put;
        else
            Fail(line, "unknown member kind " + kind);
        m.params = ParseParams(cells[3], line);
        // A "-" in the result cell means the member has no result.
        if (cells[4] != "-")
            m.result = cells[4];
        t.members.push_back(m);
    }
    return types;
}

// The GUID constant "{0x..., 0x..., 0x..., {0x.., ...}}" of "XXXXXXXX-XXXX-...".
std::string GuidInit(const std::string& g) {
    // Only the length is checked; the dashes are taken to sit at offsets 8, 13, 18 and 23. For
    // example, "12345678-9abc-def0-1234-56789abcdef0" gives {0x12345678, 0x9abc, 0xdef0, {0x12,
    // 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0}}.
    if (g.size() != 36)
        throw std::runtime_error("bad GUID " + g);
    std::string out = "{0x" + g.substr(0, 8) + ", 0x" + g.substr(9, 4) + ", 0x" + g.substr(14, 4) + ", {";
    const std::string tail = g.substr(19, 4) + g.substr(24, 12);
    for (int i = 0; i < 8; ++i)
        out += std::string(i ? ", " : "") + "0x" + tail.substr(i * 2, 2);
    return out + "}}";
}

// Holds the parsed types in table order and answers type questions for the writers. Each writer
// walks Types() in that order, so every generated list follows the table.
class Model {
public:
    // interfaces_ keeps pointers into types_, taken after the move, so they stay valid as long as
    // the vector is not changed or the model copied. A repeated interface name keeps the later
    // type.
    explicit Model(std::vector<Type> types) : types_(std::move(types)) {
        for (const Type& t : types_) {
            if (t.what == "enum")
                enums_.insert(t.Name());
            if (t.what == "record")
                records_.insert(t.Name());
            if (t.what == "interface" || t.what == "events")
                interfaces_[t.Name()] = &t;
        }
    }

    const std::vector<Type>& Types() const { return types_; }
    // The first library line wins. If there is none, the first writer to ask throws, before any
    // file is written.
    const Type& Library() const {
        for (const Type& t : types_)
            if (t.what == "library")
                return t;
        throw std::runtime_error("no library line");
    }

    // Any type of two or more characters ending in '*' counts, such as "IFont*", and Pointee drops
    // that last character to give "IFont".
    bool IsInterfacePtr(const std::string& type) const { return type.size() > 1 && type.back() == '*'; }
    std::string Pointee(const std::string& type) const { return type.substr(0, type.size() - 1); }

    // The C++ type of a value of `type`.
    std::string ValueType(const std::string& type) const {
        static const std::map<std::string, std::string> simple{
            {"double", "double"}, {"long", "std::int32_t"}, {"int", "std::int32_t"},   {"VARIANT_BOOL", "VARIANT_BOOL"},
            {"BSTR", "BString"},  {"VARIANT", "Variant"},   {"OLE_COLOR", "OLE_COLOR"}};
        if (const auto it = simple.find(type); it != simple.end())
            return it->second;
        if (enums_.count(type) || records_.count(type))
            return type;
        if (IsInterfacePtr(type))
            return type;
        throw std::runtime_error("unknown type " + type);
    }

    // BString and Variant are passed by const reference and everything else by value, so "BSTR"
    // gives "const BString&" and "double" stays "double".
    std::string InType(const std::string& type) const {
        const std::string v = ValueType(type);
        return v == "BString" || v == "Variant" ? "const " + v + "&" : v;
    }

    // The members of an interface's whole virtual table, inherited ones first.
    std::vector<Member> AllMembers(const Type& t) const {
        std::vector<Member> all;
        if (t.what == "interface" && t.head[2] != "IDispatch") {
            const auto base = interfaces_.find(t.head[2]);
            if (base == interfaces_.end())
                throw std::runtime_error("unknown base " + t.head[2]);
            all = AllMembers(*base->second);
        }
        all.insert(all.end(), t.members.begin(), t.members.end());
        return all;
    }

    // A get member named Width becomes get_Width; a method keeps its name.
    static std::string CppName(const Member& m) {
        switch (m.kind) {
        case Kind::Get: return "get_" + m.name;
        case Kind::Put: return "put_" + m.name;
        default: return m.name;
        }
    }

    // In parameters use InType, while Out and InOut ones become pointers, and a result is appended
    // last as a pointer. For example, a get Width with result double gives "HRESULT
    // get_Width(double* result)". With named false the parameter names are left out.
    std::string Signature(const Member& m, bool named = true) const {
        std::string s = "HRESULT " + CppName(m) + "(";
        bool first = true;
        for (const Param& p : m.params) {
            s += first ? "" : ", ";
            first = false;
            s += (p.dir == Dir::In ? InType(p.type) : ValueType(p.type) + "*") + (named ? " " + p.name : "");
        }
        if (!m.result.empty())
            s += std::string(first ? "" : ", ") + ValueType(m.result) + "*" + (named ? " result" : "");
        return s + ")";
    }

    std::string HandlerName(const Type& t) const { return t.Name() + "Handler"; }
    // Events types get DIID_ constants and interfaces get IID_ constants, and both the header and
    // the dispatch source use these names.
    std::string IidName(const Type& t) const { return (t.what == "events" ? "DIID_" : "IID_") + t.Name(); }

private:
    std::vector<Type> types_;
    std::set<std::string> enums_;
    std::set<std::string> records_;
    std::map<std::string, const Type*> interfaces_;
};

// Writes, in order: the GUID constants, the enums, the packed records, forward declarations, the
// interface classes, the Fire declarations, the type list and the registry function, and finally
// the templates in zor::com. Because a C++ class needs its base defined first, a base interface
// must come earlier in the table than the interfaces built on it.
void WriteHeader(const Model& model, std::ostream& out) {
    out << "// Generated from VecdraftControl.typelib; edit that file instead.\n#pragma once\n\n"
           "#include \"com/DispatchTable.h\"\n#include \"com/Dispatch.h\"\n#include \"com/StdOle.h\"\n"
           "#include \"com/UserRegistry.h\"\n#include \"com/Variant.h\"\n#include \"com/WideString.h\"\n\n"
           "#include <cstdint>\n#include <string>\n#include <vector>\n\n"
           "namespace zor::vecdraft {\n\nusing namespace zor::com;\n\n";
    const Type& lib = model.Library();
    // GuidInit's text begins with a brace, so each constant is brace-initialised directly after
    // its name.
    out << "inline constexpr GUID LIBID_" << lib.Name() << GuidInit(lib.Guid()) << ";\n";
    for (const Type& t : model.Types()) {
        if (t.what == "coclass")
            out << "inline constexpr GUID CLSID_" << t.Name() << GuidInit(t.Guid()) << ";\n";
        if (t.what == "interface" || t.what == "events")
            out << "inline constexpr GUID " << model.IidName(t) << GuidInit(t.Guid()) << ";\n";
    }
    out << "\n";
    for (const Type& t : model.Types()) {
        if (t.what != "enum")
            continue;
        out << "enum " << t.Name() << " : std::int32_t {\n";
        for (const Row& r : t.rows)
            out << "    " << r.name << " = " << r.value << ",\n";
        out << "};\n\n";
    }
    // Packing at 1 leaves no padding between record fields, which matches the "packed" the
    // description prints.
    out << "#pragma pack(push, 1)\n";
    for (const Type& t : model.Types()) {
        if (t.what != "record")
            continue;
        out << "struct " << t.Name() << " {\n";
        for (const Row& r : t.rows)
            out << "    " << model.ValueType(r.value) << " " << r.name << ";\n";
        out << "\n    static constexpr GUID kRecordId" << GuidInit(t.Guid()) << ";\n};\n\n";
    }
    out << "#pragma pack(pop)\n\n";
    // The forward declarations let any signature name any interface pointer, whatever the table
    // order.
    for (const Type& t : model.Types())
        if (t.what == "interface" || t.what == "events")
            out << "class " << t.Name() << ";\n";
    out << "\n";
    for (const Type& t : model.Types()) {
        // An events type yields two classes: the dispinterface itself, with no methods beyond
        // IDispatch, and its Handler, which declares every event as a pure virtual for sinks to
        // implement.
        if (t.what == "events") {
            // Dispatch-only: callers reach it through Invoke alone.
            out << "class " << t.Name() << " : public IDispatch {\npublic:\n    using BaseInterface = IDispatch;\n\n"
                << "protected:\n    ~" << t.Name() << "() = default;\n};\n\n";
            out << "// What a sink implements; Invoke on it calls these by DISPID.\nclass " << model.HandlerName(t)
                << " : public " << t.Name() << " {\npublic:\n    using BaseInterface = " << t.Name() << ";\n\n";
            for (const Member& m : t.members)
                out << "    virtual " << model.Signature(m) << " = 0;\n";
            out << "\nprotected:\n    ~" << model.HandlerName(t) << "() = default;\n};\n\n";
            continue;
        }
        if (t.what != "interface")
            continue;
        // An interface declares only its own members; the base class named at head[2] supplies the
        // inherited ones.
        out << "class " << t.Name() << " : public " << t.head[2]
            << " {\npublic:\n    using BaseInterface = " << t.head[2] << ";\n\n";
        for (const Member& m : t.members)
            out << "    virtual " << model.Signature(m) << " = 0;\n";
        out << "\nprotected:\n    ~" << t.Name() << "() = default;\n};\n\n";
    }
    // Only the declarations are written here; WriteDispatch writes the matching definitions.
    for (const Type& t : model.Types()) {
        if (t.what != "events")
            continue;
        out << "// Fire an event at a sink by DISPID, the arguments in the listed order.\n";
        for (const Member& m : t.members) {
            out << "HRESULT Fire" << m.name << "(IDispatch* sink";
            for (const Param& p : m.params)
                out << ", " << model.InType(p.type) << " " << p.name;
            out << ");\n";
        }
        out << "\n";
    }
    // The count leaves out only the library line. WriteDispatch writes one entry for each type
    // other than the library, so the two sizes agree when the table has a single library line.
    out << "// Every type the library describes, in the library's order.\nstruct TypeInfoEntry {\n"
           "    const char* name;\n    const char* kind;\n    GUID guid;\n};\nextern const TypeInfoEntry kTypeInfos["
        << model.Types().size() - 1
        << "];\n\n// The registry values that make the library's types known: the type library,\n"
           "// held by the library file itself, and each interface's link to it.\n"
           "std::vector<RegistryValue> TypeLibRegistryEntries(const std::string& libraryPath);\n\n"
           "} // namespace zor::vecdraft\n\nnamespace zor::com {\n\n";
    for (const Type& t : model.Types()) {
        if (t.what != "interface" && t.what != "events")
            continue;
        out << "template <>\nstruct InterfaceId<vecdraft::" << t.Name()
            << "> {\n    static constexpr const GUID& value = vecdraft::" << model.IidName(t) << ";\n};\n";
        // For an events type, the dispatch table belongs to its Handler, because the Handler is
        // what carries the callable members.
        const std::string dispatched = t.what == "events" ? model.HandlerName(t) : t.Name();
        out << "template <>\nconst DispatchTable& DispatchTableOf<vecdraft::" << dispatched << ">();\n";
    }
    out << "\n} // namespace zor::com\n";
}

// Bases with IDispatch served from the table and every other member answering
// E_NOTIMPL: XStub plainly, for test objects that override only what they
// exercise; XUnavailable with the error text "not available", for objects
// whose remaining members are not built.
void WriteStubs(const Model& model, std::ostream& out, const std::string& headerName) {
    // The stubs include the header by its bare file name under typelib/, and main has already cut
    // the header path down to that name.
    out << "// Generated from VecdraftControl.typelib; edit that file instead.\n#pragma once\n\n#include \"typelib/"
        << headerName << "\"\n\n#include \"com/ComObject.h\"\n\nnamespace zor::vecdraft {\n\n"
        << "inline HRESULT ReportUnavailable(const GUID& iid) noexcept {\n"
        << "    return ComObject::ReportError(iid, E_NOTIMPL, u\"not available\");\n}\n\n";
    for (const Type& t : model.Types()) {
        if (t.what != "interface" && t.what != "events")
            continue;
        const std::string cls = t.what == "events" ? model.HandlerName(t) : t.Name();
        // Interfaces take their whole base chain, so each generated class overrides every member
        // of its vtable, inherited ones included.
        const std::vector<Member> members = t.what == "events" ? t.members : model.AllMembers(t);
        // Signatures are written without names because the bodies ignore the parameters.
        const auto write = [&](const std::string& name, const std::string& answer) {
            out << "class " << name << " : public DualDispatch<" << cls
                << "> {\npublic:\n    using BaseInterface = DualDispatch<" << cls << ">;\n\n";
            for (const Member& m : members)
                out << "    " << model.Signature(m, false) << " override { return " << answer << "; }\n";
            out << "\nprotected:\n    ~" << name << "() = default;\n};\n\n";
        };
        write(cls + "Stub", "E_NOTIMPL");
        // Only interfaces get the Unavailable variant, which reports the error against the
        // interface's own IID.
        if (t.what == "interface")
            write(cls + "Unavailable", "ReportUnavailable(" + model.IidName(t) + ")");
    }
    out << "} // namespace zor::vecdraft\n";
}

// Writes one function that unpacks a span of variants and calls the member. Each parameter i is
// read from args[i] into a local named a<i>, and the result, if any, into a local r. For example,
// for Scale(factor: double, out done: VARIANT_BOOL) with a long result, the function reads a0 from
// args[0], checks args[1], declares VARIANT_BOOL a1{} and std::int32_t r{}, calls Scale(a0, &a1,
// &r), and on success writes a1 back to args[1] and r into *result.
void WriteThunk(const Model& model, std::ostream& out, const std::string& cls, const std::string& fn, const Member& m) {
    out << "HRESULT " << fn << "(void* object, std::span<Variant> args, Variant* result) {\n"
        << "    (void)args;\n    (void)result;\n    auto* self = static_cast<" << cls << "*>(object);\n";
    std::string call;
    std::string after;
    for (std::size_t i = 0; i < m.params.size(); ++i) {
        const Param& p = m.params[i];
        const std::string a = "a" + std::to_string(i);
        const std::string idx = std::to_string(i);
        call += (i ? ", " : "");
        // An In interface pointer is held in a ComPtr for the length of the call, and the raw
        // pointer is passed through Get().
        if (p.dir == Dir::In && model.IsInterfacePtr(p.type)) {
            out << "    const ComPtr<" << model.Pointee(p.type) << "> " << a << " = dispatch::InterfaceFromVariant<"
                << model.Pointee(p.type) << ">(args[" << idx << "], " << idx << ");\n";
            call += a + ".Get()";
        } else if (p.dir == Dir::In) {
            out << "    const auto " << a << " = dispatch::FromVariant<" << model.ValueType(p.type) << ">(args[" << idx
                << "], " << idx << ");\n";
            call += a;
        } else {
            // Out and InOut arguments are checked before the call. InOut starts from the caller's
            // current value, while Out starts value-initialised.
            out << "    dispatch::CheckOut(args, " << idx << ");\n";
            if (p.dir == Dir::InOut)
                out << "    auto " << a << " = dispatch::FromVariant<" << model.ValueType(p.type) << ">(args[" << idx
                    << "], " << idx << ");\n";
            else
                out << "    " << model.ValueType(p.type) << " " << a << "{};\n";
            call += "&" + a;
            after += "        dispatch::WriteOut(args, " + idx + ", " + a + ");\n";
        }
    }
    if (!m.result.empty()) {
        call += std::string(m.params.empty() ? "" : ", ");
        // An interface result is received through the ComPtr's Put() and converted from the raw
        // pointer afterwards.
        if (model.IsInterfacePtr(m.result)) {
            out << "    ComPtr<" << model.Pointee(m.result) << "> r;\n";
            call += "r.Put()";
            after += "        *result = dispatch::ToVariant(r.Get());\n";
        } else {
            out << "    " << model.ValueType(m.result) << " r{};\n";
            call += "&r";
            after += "        *result = dispatch::ToVariant(r);\n";
        }
    }
    out << "    const HRESULT hr = self->" << Model::CppName(m) << "(" << call << ");\n";
    // The write-backs run only on success, so a failing call leaves the caller's arguments and
    // result untouched.
    if (!after.empty())
        out << "    if (Succeeded(hr)) {\n" << after << "    }\n";
    out << "    return hr;\n}\n\n";
}

// The thunks go straight to out, while the member tables are gathered in a separate stream and
// appended afterwards, so each table follows the functions it points to. Each entry records the
// dispid, kind, name, the parameter count (not counting the result), the hidden flag and the
// thunk.
void WriteDispatch(const Model& model, std::ostream& out, const std::string& headerName) {
    out << "// Generated from VecdraftControl.typelib; edit that file instead.\n#include \"typelib/" << headerName
        << "\"\n\nnamespace zor::vecdraft {\nnamespace {\n\n";
    auto kindName = [](Kind k) {
        return k == Kind::Get ? "MemberKind::Get" : k == Kind::Put ? "MemberKind::Put" : "MemberKind::Method";
    };
    std::ostringstream tables;
    for (const Type& t : model.Types()) {
        if (t.what != "interface" && t.what != "events")
            continue;
        const std::string cls = t.what == "events" ? model.HandlerName(t) : t.Name();
        const std::vector<Member> members = model.AllMembers(t);
        tables << "const DispatchMember k" << cls << "Members[] = {\n";
        for (std::size_t i = 0; i < members.size(); ++i) {
            const Member& m = members[i];
            // The index i counts through the whole vtable, inherited members included, so thunk
            // names are unique within each class.
            const std::string fn = "Call_" + cls + "_" + std::to_string(i);
            WriteThunk(model, out, cls, fn, m);
            tables << "    {" << m.dispid << ", " << kindName(m.kind) << ", \"" << m.name << "\", " << m.params.size()
                   << ", " << (m.hidden ? "true" : "false") << ", &" << fn << "},\n";
        }
        tables << "};\n\n";
    }
    out << tables.str() << "} // namespace\n\n";
    // Each Fire function packs its arguments into variants in the listed order and calls the
    // sink's Invoke as a method with that member's dispid.
    for (const Type& t : model.Types()) {
        if (t.what != "events")
            continue;
        for (const Member& m : t.members) {
            out << "HRESULT Fire" << m.name << "(IDispatch* sink";
            for (const Param& p : m.params)
                out << ", " << model.InType(p.type) << " " << p.name;
            // A null sink returns E_POINTER before anything is built.
            out << ") {\n    if (!sink)\n        return E_POINTER;\n";
            // A member without parameters sends empty DispParams instead of an empty array.
            if (m.params.empty()) {
                out << "    DispParams params{};\n";
            } else {
                out << "    Variant args[] = {";
                for (std::size_t i = 0; i < m.params.size(); ++i)
                    out << (i ? ", " : "") << "dispatch::ToVariant(" << m.params[i].name << ")";
                out << "};\n    DispParams params{args};\n";
            }
            out << "    return sink->Invoke(" << m.dispid
                << ", GUID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);\n}\n\n";
        }
    }
    // The definition uses the same count as the declaration in the header.
    out << "const TypeInfoEntry kTypeInfos[" << model.Types().size() - 1 << "] = {\n";
    for (const Type& t : model.Types())
        if (t.what != "library")
            out << "    {\"" << t.Name() << "\", \"" << t.what << "\", " << GuidInit(t.Guid()) << "},\n";
    out << "};\n\n";
    const Type& lib = model.Library();
    // A leading "0x" is dropped, so the registry key holds only the digits.
    std::string lcid = lib.head[3];
    if (lcid.rfind("0x", 0) == 0)
        lcid = lcid.substr(2);
    // The folder is libraryPath up to and including its last '/', so "a/b/lib.so" gives "a/b/",
    // and a path with no '/' gives an empty folder. Each interface, events types included, then
    // gets a key carrying its name, the LIBID and the library version.
    out << "std::vector<RegistryValue> TypeLibRegistryEntries(const std::string& libraryPath) {\n"
        << "    const std::string lib = \"TypeLib\\\\\" + LIBID_" << lib.Name() << ".ToString() + \"\\\\" << lib.head[2]
        << "\";\n"
        << "    const std::string folder = libraryPath.substr(0, libraryPath.find_last_of('/') + 1);\n"
        << "    std::vector<RegistryValue> values{\n"
        << "        {lib, \"\", \"" << lib.head[4] << "\"},\n"
        << "        {lib + \"\\\\FLAGS\", \"\", \"2\"}, // a control library\n"
        << "        {lib + \"\\\\" << lcid << "\\\\linux64\", \"\", libraryPath},\n"
        << "        {lib + \"\\\\HELPDIR\", \"\", folder},\n    };\n"
        << "    const struct {\n        const char* name;\n        const GUID& iid;\n    } interfaces[] = {\n";
    for (const Type& t : model.Types())
        if (t.what == "interface" || t.what == "events")
            out << "        {\"" << t.Name() << "\", " << model.IidName(t) << "},\n";
    out << "    };\n    for (const auto& i : interfaces) {\n"
        << "        const std::string key = \"Interface\\\\\" + i.iid.ToString();\n"
        << "        values.push_back({key, \"\", i.name});\n"
        << "        values.push_back({key + \"\\\\TypeLib\", \"\", LIBID_" << lib.Name() << ".ToString()});\n"
        << "        values.push_back({key + \"\\\\TypeLib\", \"Version\", \"" << lib.head[2] << "\"});\n"
        << "    }\n    return values;\n}\n\n} // namespace zor::vecdraft\n\n";
    // The table is a function-local static, built on the first call and returned by reference
    // afterwards.
    for (const Type& t : model.Types()) {
        if (t.what != "interface" && t.what != "events")
            continue;
        const std::string cls = t.what == "events" ? model.HandlerName(t) : t.Name();
        out << "template <>\nconst zor::com::DispatchTable& zor::com::DispatchTableOf<zor::vecdraft::" << cls
            << ">() {\n    static const DispatchTable table{\"" << t.Name()
            << "\", &zor::vecdraft::" << model.IidName(t) << ", zor::vecdraft::k" << cls
            << "Members};\n    return table;\n}\n\n";
    }
}

// Writes a readable listing of the library: each type with its GUID, and each interface's own
// members with their ids, flags and directions.
void WriteDescription(const Model& model, std::ostream& out) {
    const Type& lib = model.Library();
    out << "library " << lib.Name() << " {" << lib.Guid() << "} version " << lib.head[2] << ", locale " << lib.head[3]
        << ", control, helpstring \"" << lib.head[4] << "\"\n";
    out << "importlib stdole: IDispatch, OLE_COLOR, IPicture, IFont\n";
    for (const Type& t : model.Types()) {
        if (t.what == "library")
            continue;
        out << "\n";
        if (t.what == "coclass") {
            out << "coclass " << t.Name() << " {" << t.Guid() << "} " << t.head[2] << "\n    [default] interface "
                << t.head[3] << "\n";
            if (t.head[4] != "-")
                out << "    [default, source] dispinterface " << t.head[4] << "\n";
            if (t.head[5] != "-")
                out << "    helpstring \"" << t.head[5] << "\"\n";
        } else if (t.what == "enum") {
            out << "enum " << t.Name() << " {" << t.Guid() << "}\n";
            for (const Row& r : t.rows)
                out << "    " << r.name << " = " << r.value << "\n";
        } else if (t.what == "record") {
            out << "record " << t.Name() << " {" << t.Guid() << "}, packed\n";
            for (const Row& r : t.rows)
                out << "    " << r.value << " " << r.name << "\n";
        } else {
            const bool events = t.what == "events";
            out << (events ? "dispinterface " : "interface ") << t.Name() << (events ? "" : " : " + t.head[2]) << " {"
                << t.Guid() << "}" << (events ? "" : " dual, oleautomation");
            // The help cell sits at head[2] for events types and at head[3] for interfaces; "-"
            // means none.
            const std::string help = events ? t.head[2] : t.head[3];
            if (help != "-")
                out << " \"" << help << "\"";
            out << "\n";
            const std::vector<Member> all = model.AllMembers(t);
            // first is the index of the type's first own member, so inherited members are counted
            // but not printed.
            const std::size_t first = all.size() - t.members.size();
            for (std::size_t i = first; i < all.size(); ++i) {
                const Member& m = all[i];
                // Slots begin at 7 because the seven IUnknown and IDispatch methods come first.
                // With a base holding 3 members, the type's own two members print as slots 10 and
                // 11.
                if (!events)
                    out << "    slot " << (7 + i) << " ";
                else
                    out << "    ";
                out << "[id(" << m.dispid << ")"
                    << (m.kind == Kind::Get   ? ", propget"
                        : m.kind == Kind::Put ? ", propput"
                                              : "")
                    << (m.hidden ? ", hidden" : "") << "] " << m.name << "(";
                for (std::size_t k = 0; k < m.params.size(); ++k) {
                    const Param& p = m.params[k];
                    out << (k ? ", " : "")
                        << (p.dir == Dir::Out     ? "[out] "
                            : p.dir == Dir::InOut ? "[in, out] "
                                                  : "")
                        << p.type << " " << p.name;
                }
                out << ")";
                if (!m.result.empty())
                    out << ": " << m.result;
                out << "\n";
            }
        }
    }
}

// Writes only when the text differs, so an unchanged table rebuilds nothing.
void WriteFile(const std::string& path, const std::string& text) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == text)
                return;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

} // namespace

// Exits with 2 on a wrong argument count and with 1 on any error, after printing the table path
// and the message.
int main(int argc, char** argv) {
    if (argc != 6) {
        std::cerr << "usage: TypeLibGen <table> <header> <dispatch source> <description> <stubs header>\n";
        return 2;
    }
    try {
        // Parsing and all four writers run into memory before WriteFile is called, so an error in
        // the table leaves every output file as it was.
        const Model model(Parse(argv[1]));
        std::string headerName = argv[2];
        // Keeps only the header's file name, which the dispatch source and the stubs use in their
        // include lines; with no '/', npos + 1 wraps to 0 and the whole argument is kept.
        headerName = headerName.substr(headerName.find_last_of('/') + 1);
        std::ostringstream header, dispatch, description, stubs;
        WriteHeader(model, header);
        WriteStubs(model, stubs, headerName);
        WriteDispatch(model, dispatch, headerName);
        WriteDescription(model, description);
        WriteFile(argv[2], header.str());
        WriteFile(argv[3], dispatch.str());
        WriteFile(argv[4], description.str());
        WriteFile(argv[5], stubs.str());
    } catch (const std::exception& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    return 0;
}
