-- The equation and product database shipped beside the program
-- (built into data/arvent.sqlite at build time).
CREATE TABLE Equacao (
  Equacao VARCHAR(30) NOT NULL PRIMARY KEY,
  Eq VARCHAR(200),
  NCoefs DOUBLE PRECISION
);

CREATE TABLE Produto (
  Equacao VARCHAR(30) NOT NULL,
  Produto VARCHAR(30) NOT NULL,
  Coeficientes VARCHAR(200),
  PRIMARY KEY (Equacao, Produto)
);
