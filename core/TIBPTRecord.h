// Alíquotas aproximadas de tributos (tabela IBPT) de um NCM.
#pragma once

#include "platform/util/Currency.h"

#include <QString>

#include <stdexcept>

/// O NCM (com o EX TIPI) não está na tabela IBPT.
class EIBPTExcecao : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// As alíquotas aproximadas (percentuais) de um NCM, lidas de CAD_IBPT.
struct TIBPTRecord
{
    QString NCM;
    QString EXTIPI;
    Currency ALiquotaFederal;
    Currency AliquotaEstadual;
    Currency AliquotaMunicipal;

    /// Lê a linha de CAD_IBPT do NCM e do EX TIPI (pela conexão compartilhada). A alíquota
    /// federal é a nacional para as origens 0, 3, 4 e 5 e a de importados para as demais.
    /// Sem linha lança EIBPTExcecao "NCM não encontrada na tabela IBPT!".
    void GetIBPT(const QString& ANCM, const QString& AEXTIPI, int Origem);
};
