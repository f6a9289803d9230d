// Onde ficam as pastas do Orvi nesta máquina.
#pragma once

#include <QString>

/// A pasta que faz as vezes do drive da loja: $ORVI_DRIVE, ou a pasta pessoal do usuário.
QString DriveOrvi();

/// Caminho absoluto dentro da pasta "Orvi" do drive, com "/" como separador.
/// CaminhoOrvi("DB/Orvi.fdb") dá "<drive>/Orvi/DB/Orvi.fdb"; CaminhoOrvi() dá "<drive>/Orvi".
QString CaminhoOrvi(const QString& Relativo = QString());
