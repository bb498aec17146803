# summary.awk -- the one median of every benchmark: the middle value of the sorted values, the mean
# of the two middle ones for an even count; printed with its range as "MEDIAN (LOWEST-HIGHEST)",
# each with the printf format f (default %.2f). Reads one value a line; a line that is not a
# positive number is a round that measured nothing (no title in time, no frame counted): it is
# left out and counted after a slash ("12.3 (11.0-14.1) /1"), and with no value at all the summary
# is "none". With p set (0 to 100) it prints that percentile alone instead, the value at or above
# that share of the sorted values. With zero set, a 0 is a value (a count that can be none at all).
#   awk -v f=%.1f -f bench/support/summary.awk <values
function fmt(v) { return sprintf(f, v) }
BEGIN { if (f == "") f = "%.2f" }
{
    all++
    if ($1 ~ /^[0-9]*\.?[0-9]+([eE][-+]?[0-9]+)?$/ && ($1 + 0 > 0 || (zero && $1 + 0 == 0))) v[++n] = $1 + 0
}
END {
    if (!n) { printf "none"; exit }
    # Insertion sort: a bench has a few dozen values at most.
    for (i = 2; i <= n; i++) {
        x = v[i]
        for (j = i - 1; j >= 1 && v[j] > x; j--) v[j + 1] = v[j]
        v[j + 1] = x
    }
    if (p != "") {
        k = int((n * p + 99) / 100)
        if (k < 1) k = 1
        if (k > n) k = n
        printf "%s", fmt(v[k])
        exit
    }
    median = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
    printf "%s (%s-%s)%s", fmt(median), fmt(v[1]), fmt(v[n]), n < all ? " /" (all - n) : ""
}
