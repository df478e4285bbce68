// A weather station's year made up for the tests and the manual's pictures.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <algorithm>
#include <cmath>

namespace arvent::teste {

// An automatic station's file as the portal gives it (ISO-8859-1, CRLF,
// decimal comma, empty fields for missing values): `horas` hours from
// 2026-01-01 00 UTC of a warm site whose nights are humid and days dry;
// every 1000th hour lacks its dry bulb.
inline QByteArray Estacao(int horas) {
    QString t = QStringLiteral(
        "REGIAO:;CO\r\nUF:;DF\r\nESTACAO:;TESTE\r\nCODIGO (WMO):;A999\r\nLATITUDE:;-15,78944444\r\n"
        "LONGITUDE:;-47,92583332\r\nALTITUDE:;1160,96\r\nDATA DE FUNDACAO:;07/05/00\r\n"
        "Data;Hora UTC;PRECIPITAÇÃO TOTAL, HORÁRIO (mm);PRESSAO ATMOSFERICA AO NIVEL DA ESTACAO, HORARIA (mB);"
        "PRESSÃO ATMOSFERICA MAX.NA HORA ANT. (AUT) (mB);PRESSÃO ATMOSFERICA MIN. NA HORA ANT. (AUT) (mB);"
        "RADIACAO GLOBAL (Kj/m²);TEMPERATURA DO AR - BULBO SECO, HORARIA (°C);TEMPERATURA DO PONTO DE ORVALHO (°C);"
        "TEMPERATURA MÁXIMA NA HORA ANT. (AUT) (°C);TEMPERATURA MÍNIMA NA HORA ANT. (AUT) (°C);"
        "TEMPERATURA ORVALHO MAX. NA HORA ANT. (AUT) (°C);TEMPERATURA ORVALHO MIN. NA HORA ANT. (AUT) (°C);"
        "UMIDADE REL. MAX. NA HORA ANT. (AUT) (%);UMIDADE REL. MIN. NA HORA ANT. (AUT) (%);"
        "UMIDADE RELATIVA DO AR, HORARIA (%);VENTO, DIREÇÃO HORARIA (gr) (° (gr));VENTO, RAJADA MAXIMA (m/s);"
        "VENTO, VELOCIDADE HORARIA (m/s);\r\n");
    const QDateTime inicio(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    for (int k = 0; k < horas; ++k) {
        const QDateTime h = inicio.addSecs(3600LL * k);
        const double dia = 2 * M_PI * (h.time().hour() - 3 - 9) / 24.0;  // local time UTC−3
        const double ano = 2 * M_PI * h.date().dayOfYear() / 365.0;
        // Weather that changes from day to day, the same on every run.
        const double T = 21 + 4 * std::cos(ano) + 6 * std::sin(dia) + 1.5 * std::sin(0.37 * k) * std::cos(0.011 * k);
        const double ur = 70 - 24 * std::sin(dia) + 8 * std::cos(ano) + 6 * std::sin(0.23 * k + 1);
        const int UR = static_cast<int>(std::lround(std::clamp(ur, 25.0, 98.0)));
        const QString tbs = k % 1000 == 500 ? QString() : QString::number(T, 'f', 1).replace('.', ',');
        t += QStringLiteral("%1;%2 UTC;0;887,7;887,7;887,2;;%3;;;;;;;;%4;9;4,5;1,1;\r\n")
                 .arg(h.toString("yyyy/MM/dd"), h.toString("HHmm"), tbs)
                 .arg(UR);
    }
    return t.toLatin1();
}

}  // namespace arvent::teste
