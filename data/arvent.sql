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

-- Equilibrium moisture models of grains and beans (ASABE D245 family, the
-- moisture content M in % dry basis). The builder has no digits, so the
-- constants 1 and 100 (M = 100·U) are parameters of their own.
INSERT INTO Equacao (Equacao, Eq, NCoefs) VALUES
  ('Henderson modificada', 'URE = C1-exp(-C2*(T+C3)*(C4*U)^C5)', 5),
  ('Chung-Pfost modificada', 'URE = exp(-C1/(T+C2)*exp(-C3*C4*U))', 4),
  ('Halsey modificada', 'URE = exp(-exp(C1+C2*T)/(C3*U)^C4)', 4),
  ('Oswin modificada', 'URE = C1/(((C2+C3*T)/(C4*U))^C5+C6)', 6);

INSERT INTO Produto (Equacao, Produto, Coeficientes) VALUES
  ('Henderson modificada', 'Milho', 'URE = 1-exp(-0,000086541*(T+49,81)*(100*U)^1,8634)'),
  ('Henderson modificada', 'Trigo', 'URE = 1-exp(-0,000023007*(T+55,815)*(100*U)^2,2857)'),
  ('Henderson modificada', 'Soja', 'URE = 1-exp(-0,000305327*(T+134,136)*(100*U)^1,2164)'),
  ('Henderson modificada', 'Arroz em casca', 'URE = 1-exp(-0,000019187*(T+51,161)*(100*U)^2,4451)'),
  ('Henderson modificada', 'Feijão', 'URE = 1-exp(-0,000020899*(T+254,23)*(100*U)^1,8812)'),
  ('Chung-Pfost modificada', 'Milho', 'URE = exp(-374,34/(T+31,696)*exp(-0,18662*100*U))'),
  ('Halsey modificada', 'Soja', 'URE = exp(-exp(2,87+-0,0054*T)/(100*U)^1,38)'),
  ('Halsey modificada', 'Feijão carioca', 'URE = exp(-exp(4,4181+-0,011875*T)/(100*U)^1,7571)'),
  ('Halsey modificada', 'Feijão preto', 'URE = exp(-exp(5,2003+-0,022685*T)/(100*U)^1,9856)'),
  ('Halsey modificada', 'Feijão branco', 'URE = exp(-exp(4,2277+-0,014751*T)/(100*U)^1,7251)'),
  ('Oswin modificada', 'Milho', 'URE = 1/(((15,303+-0,10184*T)/(100*U))^3,0358+1)'),
  ('Oswin modificada', 'Trigo duro', 'URE = 1/(((13,101+-0,052626*T)/(100*U))^2,9987+1)');
