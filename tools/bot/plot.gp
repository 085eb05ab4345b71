# The bot's economy report as one picture: six panels against minutes of play, a dashed line
# where each new day's session begins (in a run of many days, each week's).
#   gnuplot -e "csv='economy.csv'; png='economy.png'; days='31.2 62.5'; title='...'" plot.gp
if (!exists("days")) days = ""
if (!exists("title")) title = "Tessavor bot"
set datafile separator comma
set terminal pngcairo size 1600,1200 font "DejaVu Sans,11" linewidth 1.5
set output png
set multiplot layout 3,2 title title font ",15"
set grid back lc rgb "#dddddd"
set autoscale xfix
set key top left box opaque
set xlabel "minutes of play"
set format y "%.1s%c"
do for [d in days] { set arrow from d, graph 0 to d, graph 1 nohead dt 2 lc rgb "#888888" }

set title "Money"
set ylabel "coins"
set y2label "cash"
set ytics nomirror
set y2tics
plot csv using "minute":"coins" with steps lw 2 lc rgb "#c08a00" title "coins", \
     csv using "minute":"cash" axes x1y2 with steps lw 2 lc rgb "#2a8f3c" title "cash"
unset y2tics
unset y2label
set ytics mirror

set title "Best katana owned"
set ylabel "damage"
set logscale y
set key bottom right
plot csv using "minute":(column("best_damage") > 0 ? column("best_damage") : NaN) with steps lw 2 lc rgb "#b03030" title "damage"
unset logscale y
set key top left

set title "Combat"
set ylabel "level"
set format y "%.0f"
plot csv using "minute":"gate_level" with steps lw 2 lc rgb "#3050b0" title "gate level", \
     csv using "minute":"tower_floor" with steps lw 2 lc rgb "#8040a0" title "tower floor"

set title "Gathering"
set ylabel "level"
plot csv using "minute":"wood_level" with steps lw 2 lc rgb "#6b8e23" title "forest level", \
     csv using "minute":"mine_level" with steps lw 2 lc rgb "#7f6a55" title "mine level", \
     8 with lines dt 3 lc rgb "#999999" title "opens the next ground"

set title "Quests, forging and gems"
set ylabel "count"
set y2label "quest claims"
set ytics nomirror
set y2tics
plot csv using "minute":"katanas_forged" with steps lw 2 lc rgb "#4682b4" title "katanas forged", \
     csv using "minute":"gems_made" with steps lw 2 lc rgb "#9932cc" title "gems made", \
     csv using "minute":"free_gems" with steps lw 1 lc rgb "#c9a0dc" title "free gems", \
     csv using "minute":"quest_claims" axes x1y2 with steps lw 2 lc rgb "#d2691e" title "quest claims"
unset y2tics
unset y2label
set ytics mirror

set title "Earned so far"
set ylabel "coins"
set y2label "cash"
set format y "%.1s%c"
set ytics nomirror
set y2tics
plot csv using "minute":"coins_earned" with steps lw 2 lc rgb "#c08a00" title "coins (battles, sales)", \
     csv using "minute":"cash_earned" axes x1y2 with steps lw 2 lc rgb "#2a8f3c" title "cash (battles, quests)"
unset multiplot
