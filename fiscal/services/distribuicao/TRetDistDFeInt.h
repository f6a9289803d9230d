// Resposta da distribuição de DF-e (retDistDFeInt): os documentos descompactados e os seus
// resumos.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/TLeitor.h"

#include "platform/util/Currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

/// Resumo de uma nota (resNFe, ou os campos principais de um nfeProc).
class TresDFe
{
public:
    QString chDFe;
    QString CNPJCPF;
    QString xNome;
    QString IE;
    QDateTime dhEmi;
    TpcnTipoNFe tpNF = TpcnTipoNFe::tnEntrada;
    Currency vNF;
    QString digVal;
    QDateTime dhRecbto;
    QString nProt;
    TSituacaoDFe cSitDFe = TSituacaoDFe::snAutorizado;
};

/// Resumo de um evento (resEvento).
class TresEvento
{
public:
    int cOrgao = 0;
    QString CNPJCPF;
    QString chDFe;
    QDateTime dhEvento;
    TpcnTpEvento tpEvento = TpcnTpEvento::teNaoMapeado;
    qint8 nSeqEvento = 0;
    QString xEvento;
    QDateTime dhRecbto;
    QString nProt;
};

/// O CT-e citado num evento.
class TDetEventoCTe
{
public:
    QString chCTe;
    TpcteModal modal = TpcteModal::mdRodoviario;
    QDateTime dhEmi;
    QString nProt;
    QDateTime dhRecbto;
};

/// O emitente citado num evento.
class TDetEventoEmit
{
public:
    QString CNPJ;
    QString IE;
    QString xNome;
};

/// Um item averbado de um evento de averbação.
class TitensAverbadosCollectionItem
{
public:
    QDateTime dhEmbarque;
    QDateTime dhAverbacao;
    QString nDue;
    int nItem = 0;
    int nItemDue = 0;
    double qItem = 0;
    int motAlteracao = 0;
};

class TprocEvento_DetEvento
{
public:
    QString versao;
    QString descEvento;
    QString nProt;
    QString xJust;
    QString xCorrecao;
    int tpAutor = 0;
    QString verAplic;
    TDetEventoCTe CTe;
    TDetEventoEmit Emit; ///< "emit" é palavra reservada do Qt
    QList<TitensAverbadosCollectionItem> itensAverbados;
};

class TprocEvento_RetInfEvento
{
public:
    QString Id;
    TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taHomologacao;
    QString verAplic;
    int cOrgao = 0;
    int cStat = 0;
    QString xMotivo;
    QString chDFe;
    TpcnTpEvento tpEvento = TpcnTpEvento::teNaoMapeado;
    QString xEvento;
    int nSeqEvento = 0;
    QString CNPJDest;
    QString emailDest;
    int cOrgaoAutor = 0;
    QDateTime dhRegEvento;
    QString nProt;
};

/// Um evento completo com o seu registro (procEventoNFe).
class TprocEvento
{
public:
    QString Id;
    int cOrgao = 0;
    TpcnTipoAmbiente tpAmb = TpcnTipoAmbiente::taHomologacao;
    QString CNPJ;
    QString chDFe;
    QDateTime dhEvento;
    TpcnTpEvento tpEvento = TpcnTpEvento::teNaoMapeado;
    int nSeqEvento = 0;
    QString verEvento;
    TprocEvento_DetEvento detEvento;
    TprocEvento_RetInfEvento RetinfEvento;
};

/// Um documento da resposta: o NSU, a espécie, o Base64 recebido, o documento descompactado
/// (XML, com a declaração à frente) e os campos lidos dele.
class TdocZipCollectionItem
{
public:
    QString NSU;
    TSchemaDFe schema = TSchemaDFe::schresNFe;
    QByteArray InfZip;
    TresDFe resDFe;
    TresEvento resEvento;
    TprocEvento procEvento;
    QByteArray XML;
    /// Caminho completo do arquivo salvo; dado pelo serviço de distribuição.
    QString NomeArq;
};

/// Os documentos da resposta, na ordem recebida.
class TdocZipCollection
{
public:
    int Count() const { return int(FItens.size()); }
    /// Índice fora da lista lança std::out_of_range.
    TdocZipCollectionItem& Items(int Index);
    TdocZipCollectionItem& New();
    void Clear() { FItens.clear(); }

private:
    std::vector<std::unique_ptr<TdocZipCollectionItem>> FItens;
};

/// Lê a resposta: a situação, os NSUs e cada docZip descompactado, cujo documento é lido com as
/// opções seguras do modelo de documento da base fiscal.
class TRetDistDFeInt
{
public:
    explicit TRetDistDFeInt(const QString& AtpDFe = QStringLiteral("NFe"));
    TRetDistDFeInt(const TRetDistDFeInt&) = delete;
    TRetDistDFeInt& operator=(const TRetDistDFeInt&) = delete;

    TLeitor& Leitor() { return FLeitor; }
    QString versao() const { return Fversao; }
    TpcnTipoAmbiente tpAmb() const { return FtpAmb; }
    QString verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    QString xMotivo() const { return FxMotivo; }
    QDateTime dhResp() const { return FdhResp; }
    QString ultNSU() const { return FultNSU; }
    QString maxNSU() const { return FmaxNSU; }
    QByteArray XML() const { return FXML; }
    TdocZipCollection& docZip() { return FdocZip; }

    /// Lê Leitor().Arquivo(). Falso quando o texto não tem retDistDFeInt. Um documento que não
    /// descompacta ou não lê lança EDIDuNFeException com o NSU dele; os documentos lidos antes
    /// ficam na lista.
    bool LerXml();
    bool LerXMLFromFile(const QString& CaminhoArquivo);

private:
    void LerDocumento(TdocZipCollectionItem& Item, const QByteArray& Documento);

    TLeitor FLeitor;
    QString Fversao;
    TpcnTipoAmbiente FtpAmb = TpcnTipoAmbiente::taHomologacao;
    QString FverAplic;
    int FcStat = 0;
    QString FxMotivo;
    QDateTime FdhResp;
    QString FultNSU;
    QString FmaxNSU;
    QByteArray FXML;
    TdocZipCollection FdocZip;
    QString FtpDFe;
};
