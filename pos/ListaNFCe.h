// A lista das NFC-e e vendas do PDV da retaguarda: filtros, cancelamento da venda do PDV,
// reimpressões e o que segue a um cancelamento.
#pragma once

#include "pos/EmailXML.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TConsulta;
class TDIDuNFe;
class TDIDuDFeDANFeReport;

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
/// não é número não acha nada.
void PrepararListaNFCe(TConsulta& Consulta, const TFiltroNFCe& Filtro);

/// Cancela a venda do PDV de CODIGO Venda em VENDAS (operação e situação "CANCELADO", data do
/// cancelamento e a conta de vendas canceladas). Falso quando a venda não existe.
bool GravarCancelamentoVendaPDV(int Venda);

/// O que segue a um cancelamento: o estoque volta, as contas a receber e de cartão da venda são
/// apagadas e, com o motor de uma NFC-e, o XML vai ao contador. Falhas lançam.
void ComplementarCancelamentoVenda(int Venda, TDIDuNFe* NFe, const TAvisosEmail& Avisos);

/// Os dados da linha da lista que a reimpressão do DANFCe usa.
struct TReimpressaoNFCe
{
    QString Arquivo;
    QString Protocolo;
    QString Recibo;
    QString Chave;
    QString Logo; ///< arquivo do logotipo (NFE_IMG_LOGO); vazio ou inexistente: nenhum
    bool Cancelado = false;
};

/// Imprime o DANFCe da nota do arquivo pelo relatório DANFCe, ligado ao motor durante a
/// impressão (o cancelado quando Cancelado); depois o motor volta ao DANFE Restaurar, também
/// numa falha, que chega ao chamador.
void ReimprimirDANFCe(TDIDuNFe& NFe, TDIDuDFeDANFeReport& DANFCe, TDIDuDFeDANFeReport* Restaurar,
                      const TReimpressaoNFCe& Dados);

/// As linhas do comprovante de venda do terminal não fiscal da venda de CODIGO Venda, como a
/// lista o reimprime: o título sem zeros, o cliente da linha e sem a linha do PIX.
QStringList LinhasComprovanteLista(int Venda, const QString& Operador);

/// Cria as pastas dos documentos fiscais e aponta o motor para as da NFC-e (schemas,
/// inutilização, notas, eventos e gravação); os schemas são os oficiais que acompanham o
/// programa quando a pasta de schemas não os tem.
void CriarPastasMotorNFCe(TDIDuNFe& NFe);
