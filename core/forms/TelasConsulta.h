// Grades de consulta das telas do sistema: colunas mostradas e a linha atual ligada à consulta.
#pragma once

#include <initializer_list>

class QTableView;
class TConsulta;
class TModeloConsulta;

/// Uma coluna mostrada: o campo, o título e a largura.
struct TColunaGrade
{
    const char* Campo;
    const char* Rotulo;
    int Largura;
};

/// Mostra o modelo na grade com só as colunas dadas (os Ocultos são lidos mas não aparecem),
/// com o pintor de células do sistema; a linha escolhida na grade passa a ser a atual da
/// consulta e vice-versa.
void ConfigurarGrade(QTableView* Grade, TConsulta& Consulta, TModeloConsulta* Modelo,
                     std::initializer_list<TColunaGrade> Colunas,
                     std::initializer_list<const char*> Ocultos);
