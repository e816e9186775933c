# SPDX-License-Identifier: MIT
# Cost per call against the year of the text; datafile and outfile come from bench/run.
set terminal svg size 800,480 dynamic enhanced font "sans,12" background rgb "white"
set output outfile
set title "Median cost per accepted text, by its year"
set xlabel "year"
set ylabel "ns per text (log scale)"
set logscale y
set xrange [1950:10100]
set key outside right top
set grid ytics mytics xtics lc rgb "#dddddd"
stats datafile using 0 nooutput
plot for [i=2:STATS_columns] datafile using 1:i with linespoints lw 2 pt 7 ps 0.6 title columnhead(i)
