# the desktop program
