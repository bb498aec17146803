// A source dropped beside the API.
int Stray() { return 0; }
