#!/usr/bin/perl
# Reads a pane captured with escapes (tmux capture-pane -e -p) and prints
# the text of row ROW from column COLUMN (both from 1), LENGTH cells long,
# then "|" and every foreground/background pair in effect over it.
# With ROW "background": how many cells of the pane have background COLUMN.
use strict;
use warnings;
use utf8;
binmode STDIN, ':encoding(UTF-8)';
binmode STDOUT, ':encoding(UTF-8)';
my ($row, $column, $length) = @ARGV;
my ($fg, $bg) = ('default', 'default');
my $n = 0;
my $count = 0;
my $counting = $row eq 'background';
while (my $line = <STDIN>) {
  chomp $line;
  $n++;
  my ($text, %pairs) = ('');
  my $cell = 0;
  while (length $line) {
    if ($line =~ s/^\e\[([0-9;]*)m//) {
      my @codes = split /;/, ($1 eq '' ? '0' : $1);
      while (@codes) {
        my $code = shift @codes;
        if ($code == 0) { ($fg, $bg) = ('default', 'default'); }
        elsif ($code == 38 || $code == 48) {
          my $mode = shift @codes;
          my $value = $mode == 2 ? join(',', splice(@codes, 0, 3)) : 'i' . shift(@codes);
          if ($code == 38) { $fg = $value } else { $bg = $value }
        }
        elsif ($code == 39) { $fg = 'default' }
        elsif ($code == 49) { $bg = 'default' }
        elsif (($code >= 30 && $code <= 37) || ($code >= 90 && $code <= 97)) { $fg = $code }
        elsif (($code >= 40 && $code <= 47) || ($code >= 100 && $code <= 107)) { $bg = $code }
      }
      next;
    }
    if ($line =~ s/^\e[^a-zA-Z]*[a-zA-Z]//) { next; }
    my $char = substr($line, 0, 1, '');
    $cell++;
    $count++ if $counting && $bg eq $column;
    if (!$counting && $n == $row && $cell >= $column && $cell < $column + $length) {
      $text .= $char;
      $pairs{"$fg/$bg"} = 1;
    }
  }
  if (!$counting && $n == $row) {
    print $text, '|', join(' ', sort keys %pairs), "\n";
    exit 0;
  }
}
print $counting ? "$count\n" : "|\n";
