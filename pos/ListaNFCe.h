// A lista das NFC-e e vendas do PDV da retaguarda: abas, filtros, comprovante de texto e as
// pastas do motor.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class TConsulta;
class TDIDuNFe;

/// As abas de situação da lista: título e código de NFE_SITUACAO_CODIGO.
struct TSituacaoNFCe
{
    const char* Titulo;
    const char* Codigo;
};
inline constexpr TSituacaoNFCe SituacoesNFCe[] = {
    {"Transmitidos", "100"}, {"Duplicidade", "D"}, {"Inutilizados", "I"}, {"Gravados", "G"},
    {"OFF Line", "0"},       {"Cancelados", "3"},  {"Denegado", "301"}};
inline constexpr int AbaTransmitidos = 0;
inline constexpr int AbaOffLine = 4;
inline constexpr int AbaCancelados = 5;

/// Os títulos das sete posições de busca e ordenação (Idx 0 a 6).
QStringList TitulosPosicaoNFCe();

/// Os critérios de uma atualização da lista.
struct TFiltroNFCe
{
    int Empresa = 0;
    int Cliente = 0; ///< 0: todos os clientes
    QDate Inicio;
    QDate Fim;
    int Idx = 0; ///< posição de busca e ordenação
    QString Texto;
    QString Situacao; ///< código da aba
    bool Descendente = false;
};

/// Põe na consulta o comando da lista (VIEW_VENDAS com o nome e o e-mail do cliente) com as
/// condições do filtro; todo valor digitado vai como parâmetro. Na posição do total, um texto que
/// não é número não acha nada. A aba "Transmitidos" mostra também as autorizadas fora de prazo
/// (150) e os comprovantes do PDV concluídos.
void PrepararListaNFCe(TConsulta& Consulta, const TFiltroNFCe& Filtro);

/// As linhas do comprovante de venda do terminal não fiscal da venda de CODIGO Venda, como a
/// lista o reimprime: o título sem zeros, o cliente da linha e sem a linha do PIX.
QStringList LinhasComprovanteLista(int Venda, const QString& Operador);

/// Cria as pastas dos documentos fiscais e aponta o motor para as da NFC-e (schemas,
/// inutilização, notas, eventos e gravação); os schemas são os oficiais que acompanham o
/// programa quando a pasta de schemas não os tem.
void CriarPastasMotorNFCe(TDIDuNFe& NFe);
