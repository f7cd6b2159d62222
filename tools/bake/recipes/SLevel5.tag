Recipe
{
    // Special 5: a showpiece jar, 24 shards, Delft white and cobalt.
    family jar
    height 2.06
    radius 0.9
    foot 0.65
    neck 0.69
    belly 0.44
    lip 0.73
    wall 0.07
    shards 24
    rows 6
    rowsPerGroup 2
    seed 9505
    clay [0.78 0.64 0.48 1]
    fired [0.86 0.70 0.50 1]
    pattern waves florals dots
    palette [0.95 0.96 0.97 1] [0.12 0.25 0.55 1] [0.45 0.62 0.85 1]
}
