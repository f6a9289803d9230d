// O que um DANFE lê do componente fiscal a que está ligado. TVinculoDIDuNFe a implementa sobre o
// componente da NF-e; os documentos impressos só leem o modelo da nota e o que está aqui.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"

#include <QDateTime>
#include <QList>
#include <QString>

class TNFe;
class TConfiguracoesNFe;

/// O primeiro evento do lote do componente fiscal e a resposta da SEFAZ a ele, como a
/// impressão do evento os usa. Sem entradas (Tem falso) só o cabeçalho sai.
struct TEventoDANFE
{
    bool Tem = false;
    QString Id;           ///< o Id do infEvento
    QString chNFe;        ///< a chave da nota do evento
    QString TipoEvento;   ///< o código de seis dígitos
    QString DescEvento;
    int cOrgao = 0;
    QDateTime dhEvento;
    int nSeqEvento = 0;
    QString versaoEvento;
    QString xJust;
    QString xCorrecao;
    TpcnTipoAmbiente RettpAmb = TpcnTipoAmbiente::taHomologacao;
    QString RetxMotivo;
    QString RetnProt;
    QDateTime RetdhRegEvento;
};

/// A resposta da inutilização de numeração.
struct TInutilizacaoDANFE
{
    int cUF = 0;
    TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taHomologacao;
    int ano = 0;
    int Modelo = 0;
    int Serie = 0;
    int nNFIni = 0;
    int nNFFin = 0;
    int cStat = 0;
    QString xMotivo;
    QString nProt;
    QDateTime dhRecbto;
    QString xJust;
    QString ID; ///< o Id do pedido de inutilização
};

/// O componente fiscal visto pela impressão.
class TVinculoDANFE
{
public:
    virtual ~TVinculoDANFE() = default;
    virtual int QuantidadeNotas() const = 0;
    /// A nota de índice 0..QuantidadeNotas()-1.
    virtual TNFe& Nota(int Indice) = 0;
    virtual TConfiguracoesNFe& Configuracoes() = 0;
    /// "NFe" ou "NFCe", pelo modelo configurado.
    virtual QString GetNomeModeloDFe() const = 0;
    virtual QString GetURLQRCode(const TNFe& Nota) = 0;
    virtual QString GetURLConsultaNFCe(int cUF, TpcnTipoAmbiente tpAmb, double Versao) = 0;
    /// O evento do lote, ou nulo quando o componente não tem um.
    virtual const TEventoDANFE* EventoNFe() const = 0;
    /// Todos os eventos do lote, na ordem; sem outra fonte, só o do EventoNFe.
    virtual QList<TEventoDANFE> EventosNFe() const
    {
        const TEventoDANFE* Evento = EventoNFe();
        return Evento ? QList<TEventoDANFE>{*Evento} : QList<TEventoDANFE>{};
    }
    /// A inutilização, ou nula quando o componente não tem uma.
    virtual const TInutilizacaoDANFE* InutNFe() const = 0;
};
