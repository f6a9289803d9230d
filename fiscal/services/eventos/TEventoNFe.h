// Lote de eventos da NF-e: a mensagem envEvento, e os eventos lidos de XML e de texto INI.
#pragma once

#include "fiscal/foundation/TDIDuXmlWriter.h"
#include "fiscal/foundation/TInfEvento.h"

#include <QByteArray>
#include <QString>

#include <memory>

/// O lote que as telas preenchem (componente.EventoNFe) e que o serviço de eventos copia,
/// escreve e assina. A escrita nunca lança: o que fere uma regra vira alerta em
/// ListaDeAlertas e o XML sai assim mesmo.
class TEventoNFe : public TDIDuXmlWriter
{
public:
    TEventoNFe() = default;

    qint64 idLote = 0;
    /// Versão escrita em todo atributo versao e em verEvento.
    QString Versao;
    TInfEventoCollection& Evento() { return FEvento; }
    const TInfEventoCollection& Evento() const { return FEvento; }
    /// Troca os eventos por cópias dos da lista dada.
    void SetEvento(const TInfEventoCollection& Valor);
    const QByteArray& XmlEnvio() const { return FXmlEnvio; }

    /// Monta o envEvento em XmlEnvio (sem quebras de linha); sempre verdadeiro.
    bool GerarXml() override;
    using TDIDuXmlWriter::ObterNomeArquivo;
    /// Nome do arquivo do pedido de um lote desse tipo; tipo sem nome lança EventoException.
    QString ObterNomeArquivo(TpcnTpEvento tpEvento) const;

    /// Carrega o arquivo e lê com LerXMLFromString; arquivo que não abre lança.
    bool LerXML(const QString& CaminhoArquivo);
    /// Acrescenta um evento lido do XML (procEventoNFe, envEvento ou evento), mesmo quando a
    /// leitura falha; devolve o resultado da leitura.
    bool LerXMLFromString(const QByteArray& AXML);
    /// Troca o lote pelo do texto INI (ou do arquivo INI com esse nome). Texto que não é INI nem
    /// arquivo, arquivo ausente ou quantidade inválida lançam EventoException.
    bool LerFromIni(const QString& AIniString, bool CCe = false);

protected:
    std::unique_ptr<TDIDuXmlWriterOptions> CriarOpcoes() override;

private:
    std::unique_ptr<TDIDuXmlNode> GerarEvento(TInfEventoCollectionItem& Item);
    std::unique_ptr<TDIDuXmlNode> GerarInfEvento(TInfEvento& Evento);
    void GerarDetEvento(TDIDuXmlNode& Det, const TInfEvento& Evento);
    void GerarEPEC(TDIDuXmlNode& Det, const TInfEvento& Evento);
    void GerarDetPag(TDIDuXmlNode& Det, const TdetPagCollectionItem& Pag);
    void AlertaOcorrencias(const QString& TAG, int Maximo);

    TInfEventoCollection FEvento;
    QByteArray FXmlEnvio;
};
