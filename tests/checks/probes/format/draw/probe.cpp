// Formatted badly on purpose: the formatting check must name its lines.
int Probe( int a ) {
    return a;
}

int Good(int a) {
    return a;
}

int Bad(int a) {
  return a;
}
