// Contexto da execução: empresa atual, pastas e o arquivo INI.
#pragma once

#include <QString>

/// O contexto da execução, criado com os demais objetos globais.
class TSistema
{
public:
    TSistema();

    /// Número da empresa atual; zero ou negativo vale 1.
    int Empresa() const { return FEmpresa <= 0 ? 1 : FEmpresa; }
    void SetEmpresa(int Valor) { FEmpresa = Valor <= 0 ? 1 : Valor; }

    QString PastaDrive() const { return FPastaDrive; }
    void SetPastaDrive(const QString& Valor) { FPastaDrive = Valor; }
    QString PastaPadrao() const { return FPastaPadrao; }
    void SetPastaPadrao(const QString& Valor) { FPastaPadrao = Valor; }
    QString PastaBinarios() const { return FPastaBinarios; }
    void SetPastaBinarios(const QString& Valor) { FPastaBinarios = Valor; }
    /// O arquivo INI que toda operação de TInfFile abre.
    QString ArquivoCFG() const { return FArquivoCFG; }
    void SetArquivoCFG(const QString& Valor) { FArquivoCFG = Valor; }
    QString ExeName() const { return FExeName; }
    void SetExeName(const QString& Valor) { FExeName = Valor; }
    /// A pasta de trabalho atual do processo.
    QString PathPrograma() const;

    /// Esvazia os textos (não a empresa).
    void Clear();

private:
    int FEmpresa = 0;
    QString FPastaDrive;
    QString FPastaPadrao;
    QString FPastaBinarios;
    QString FArquivoCFG;
    QString FExeName;
};
