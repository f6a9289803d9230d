// Campos comuns do protocolo de autorização, do procNFe da nota e do protocolo de qualquer DF-e.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

/// Campo de um protocolo montado à mão: nome do elemento e texto já pronto para o XML.
using TCampoProtocolo = QPair<QString, QByteArray>;

/// Os campos do protocolo que TProcNFe e TProcDFe têm em comum, e a montagem do elemento do
/// protocolo a partir deles.
class TCamposProtocolo
{
public:
    const QString& verAplic() const { return FverAplic; }
    void SetverAplic(const QString& Valor) { FverAplic = Valor; }
    const QDateTime& dhRecbto() const { return FdhRecbto; }
    void SetdhRecbto(const QDateTime& Valor) { FdhRecbto = Valor; }
    const QString& nProt() const { return FnProt; }
    void SetnProt(const QString& Valor) { FnProt = Valor; }
    const QString& digVal() const { return FdigVal; }
    void SetdigVal(const QString& Valor) { FdigVal = Valor; }
    int cStat() const { return FcStat; }
    void SetcStat(int Valor) { FcStat = Valor; }
    const QString& xMotivo() const { return FxMotivo; }
    void SetxMotivo(const QString& Valor) { FxMotivo = Valor; }
    int cMsg() const { return FcMsg; }
    void SetcMsg(int Valor) { FcMsg = Valor; }
    const QString& xMsg() const { return FxMsg; }
    void SetxMsg(const QString& Valor) { FxMsg = Valor; }
    const QByteArray& XML_prot() const { return FXML_prot; }
    void SetXML_prot(const QByteArray& Valor) { FXML_prot = Valor; }

    /// "<" + TagProt + " versao=...><infProt Id=...>" + os campos + "</infProt></" + TagProt + ">",
    /// numa linha só. O par cMsg/xMsg só é escrito quando xMsg tem texto (o leiaute não aceita
    /// xMsg vazio).
    static QByteArray MontarProtocolo(const QString& TagProt, const QString& Versao,
                                      const QString& Id, const QList<TCampoProtocolo>& Campos);
    /// dhRecbto como "AAAA-MM-DDThh:mm:ss", com o fuso da UF de quem processou quando ComFuso:
    /// a UF são os dois primeiros caracteres de verAplic, ou, quando ele começa com "SV", a UF
    /// dos dois primeiros dígitos da chave.
    static QString DataHoraProtocolo(const QDateTime& dhRecbto, const QString& verAplic,
                                     const QString& Chave, bool ComFuso);
    /// Texto entre a primeira ocorrência de Inicio e o Fim seguinte; vazio quando falta um.
    static QByteArray TextoEntre(const QByteArray& Texto, const QByteArray& Inicio,
                                 const QByteArray& Fim);
    /// Conteúdo do arquivo; falso quando não há caminho ou o arquivo não abre.
    static bool LerArquivo(const QString& Caminho, QByteArray& Conteudo);

protected:
    /// Os campos do elemento do protocolo, em ordem, com os textos escapados.
    QList<TCampoProtocolo> CamposDoProtocolo(const QString& tpAmb, const QString& TagChave,
                                             const QString& Chave, bool ComFuso) const;
    void AssignCampos(const TCamposProtocolo& Origem) { *this = Origem; }

    QString FverAplic;
    QDateTime FdhRecbto;
    QString FnProt;
    QString FdigVal;
    int FcStat = 0;
    QString FxMotivo;
    int FcMsg = 0;
    QString FxMsg;
    QByteArray FXML_prot;
};
