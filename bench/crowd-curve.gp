# The crowd curve from bench/crowd-summary's CSV: the frame as a multiple of the floor
# (left axis) and the simulation step (right axis) against the number of grunts, median of
# the runs, one pair of lines per SDL runtime. gnuplot -e "summary='S.csv'; output='P.png'"
set terminal pngcairo size 900,520 font "DejaVu Sans,11"
set output output
set datafile separator ","
set key top left
set logscale x
set xrange [20:4500]
set xtics (30, 99, 300, 1002, 3000)
set xlabel "grunts on a ring of 250 px around the tower"
set ylabel "update + draw, × floor"
set title "floor: clear, one full-screen textured quad and glFinish, measured in the same run"
set y2label "update alone, ms"
set ytics nomirror
set y2tics
set yrange [0:*]
set y2range [0:*]
set grid xtics ytics
runtimes = system("tail -n +2 " . summary . " | cut -d, -f1 | uniq | tr '\\n' ' '")
plot for [r in runtimes] summary using (strcol(1) eq r && strcol(2) eq "ring" ? $3 : NaN):8 \
       with linespoints lw 2 pt 7 title "frame ÷ floor, " . r, \
     for [r in runtimes] summary using (strcol(1) eq r && strcol(2) eq "ring" ? $3 : NaN):6 axes x1y2 \
       with linespoints lw 1 dt 2 pt 6 title "update ms, " . r
