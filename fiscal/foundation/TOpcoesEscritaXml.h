// Opções comuns aos dois escritores de XML (o tipado e o gerador de texto).
#pragma once

#include <QChar>
#include <QString>

/// Opções de formatação e filtro dos campos escritos, comuns a TDIDuXmlWriterOptions e
/// TGeradorOpcoes; cada um define o padrão de QuebraLinha.
class TOpcoesEscritaXml
{
public:
    explicit TOpcoesEscritaXml(const QString& AQuebraLinha) : FQuebraLinha(AQuebraLinha) {}
    virtual ~TOpcoesEscritaXml() = default;

    /// Separador decimal dos números escritos.
    QChar DecimalChar() const { return FDecimalChar; }
    void SetDecimalChar(QChar Valor) { FDecimalChar = Valor; }
    /// Só confere e gera alertas, sem escrever.
    bool SomenteValidar() const { return FSomenteValidar; }
    void SetSomenteValidar(bool Valor) { FSomenteValidar = Valor; }
    bool RetirarEspacos() const { return FRetirarEspacos; }
    void SetRetirarEspacos(bool Valor) { FRetirarEspacos = Valor; }
    bool RetirarAcentos() const { return FRetirarAcentos; }
    void SetRetirarAcentos(bool Valor) { FRetirarAcentos = Valor; }
    bool IdentarXML() const { return FIdentarXML; }
    void SetIdentarXML(bool Valor) { FIdentarXML = Valor; }
    /// Decimais inteiros escritos sem casas.
    bool SuprimirDecimais() const { return FSuprimirDecimais; }
    void SetSuprimirDecimais(bool Valor) { FSuprimirDecimais = Valor; }
    QString FormatoAlerta() const { return FFormatoAlerta; }
    void SetFormatoAlerta(const QString& Valor) { FFormatoAlerta = Valor; }
    /// Substitui as quebras de linha dos textos filtrados; vazio as remove.
    QString QuebraLinha() const { return FQuebraLinha; }
    void SetQuebraLinha(const QString& Valor) { FQuebraLinha = Valor; }

private:
    QChar FDecimalChar = QLatin1Char('.');
    bool FSomenteValidar = false;
    bool FRetirarEspacos = true;
    bool FRetirarAcentos = true;
    bool FIdentarXML = false;
    bool FSuprimirDecimais = false;
    QString FFormatoAlerta = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    QString FQuebraLinha;
};
