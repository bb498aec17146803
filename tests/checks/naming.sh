#!/usr/bin/env bash
# Checks the naming rule for state (CONTRIBUTING.md) and prints each break as "file:line: why",
# with the file relative to ROOT (default: the project). Exits 1 if there is any.
#   - State private to a file is in its anonymous namespace, not `static` at file scope, and its
#     name starts with s_.
#   - A g_ name defined in a source is declared extern in a header: g_ marks what files share.
# Namespaces are not indented (.clang-format), so what is at the start of a line is at namespace
# scope; constants, types and functions are left alone.
# The probes under tests/checks/probes/ break these rules on purpose and are not looked at.
set -u
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root" || exit 2

files=$(find common app display draw sound platform posix tests bench fuzz tools examples \
    -path tests/checks/probes -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print 2> /dev/null | sort)
headers=$(grep '\.h$' <<< "$files")

status=0
report() {
    echo "$1:$2: $3"
    status=1
}

for file in $files; do
    # A variable at file scope: static, neither a constant nor a function.
    while IFS=: read -r line text; do
        [ -n "$line" ] || continue
        report "$file" "$line" "static state at file scope: state private to a file goes in its anonymous namespace, named s_"
    done < <(grep -nE '^static ' "$file" | grep -vE '^[0-9]+:static (const|constexpr|inline |void |[^=;{]*\()')
    [[ $file == *.cpp ]] || continue
    # A g_ variable defined at namespace scope, each one without an extern declaration in a header.
    while IFS=: read -r line text; do
        [ -n "$line" ] || continue
        [[ $text =~ (g_[A-Za-z0-9_]+) ]] || continue
        name=${BASH_REMATCH[1]}
        [ -n "$headers" ] && grep -qE "^extern [^;]*\b$name\b" $headers && continue
        report "$file" "$line" "$name is no header's extern: g_ names the globals that files share; state private to a file is named s_"
    done < <(grep -nE '^[A-Za-z_][][A-Za-z0-9_:<>,*& ]*[ *&]g_[A-Za-z0-9_]+ *(\[[^]]*\])* *(=|;|\{)' "$file" |
        grep -vE '^[0-9]+:(extern|return|using|typedef) ')
    # Variables in the anonymous namespace: s_ (a g_ name there is reported above).
    while IFS=: read -r line name; do
        [ -n "$line" ] || continue
        report "$file" "$line" "$name in the anonymous namespace: state private to a file is named s_"
    done < <(awk '
        /^namespace \{/ { anonymous = 1; next }
        /^}  \/\/ namespace/ { anonymous = 0; next }
        !anonymous || !/^[A-Za-z_]/ { next }
        /^(struct|class|enum|union|using|typedef|constexpr|const |template|static_assert|extern|namespace|return|inline|\[\[)/ { next }
        /^[^=(]*\(/ { next }
        match($0, /[A-Za-z_][A-Za-z0-9_]*( *\[[^]]*\])* *(=|;|\{)/) {
            name = substr($0, RSTART, RLENGTH)
            sub(/[ [=;{].*/, "", name)
            if (name !~ /^[sg]_/) print NR ":" name
        }' "$file")
done
exit $status
