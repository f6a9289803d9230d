// Gerador de XML em texto: grupos e campos tipados acrescentados a um texto, com alertas.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/TGeradorOpcoes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

/// Formato do arquivo que SalvarArquivo grava.
enum class TpcnFormatoGravacao : quint8
{
    fgXML,
    fgTXT
};

/// Escreve XML como texto: grupos abertos e fechados à mão e campos tipados conferidos. Os
/// problemas de valor viram linhas de ListaDeAlertas, nunca exceções. O texto é UTF-8.
class TGerador
{
public:
    TGerador() = default;
    TGerador(const TGerador&) = delete;
    TGerador& operator=(const TGerador&) = delete;

    /// Escreve "<" + prefixo + TAG + ">" (TAG começando por "/" fecha; pode levar atributos ou
    /// terminar em "/"), guarda ID como o do nível e acompanha o caminho dos grupos abertos.
    void wGrupo(const QString& TAG, const QString& ID = {}, bool Identar = true);
    /// Um elemento com o valor tipado (ver TCampoXml); Atributo vai como está depois do nome.
    void wCampo(TpcnTipoCampo Tipo, const QString& ID, const QString& TAG, qint16 min, qint16 max,
                qint16 ocorrencias, const QVariant& valor, const QString& Descricao = {},
                bool ParseTextoXML = true, const QString& Atributo = {});
    /// CNPJ (0 ou mais de 11 dígitos) ou CPF, com os alertas do conferidor.
    void wCampoCNPJCPF(const QString& ID1, const QString& ID2, const QString& CNPJCPF,
                       bool obrigatorio = true, bool PreencheZeros = true);
    /// CNPJ de 14 dígitos para o Brasil (cPais 1058); para outro país, elemento vazio.
    void wCampoCNPJ(const QString& ID, const QString& CNPJ, int cPais, bool obrigatorio);
    /// O mesmo para o CPF de 11 dígitos.
    void wCampoCPF(const QString& ID, const QString& CPF, int cPais, bool obrigatorio);
    /// Acrescenta uma linha a ListaDeAlertas no FormatoAlerta; Alerta vazio não acrescenta.
    void wAlerta(const QString& ID, const QString& TAG, const QString& Descricao,
                 const QString& Alerta);
    /// Acrescenta o texto como está.
    void wTexto(const QByteArray& Texto) { FArquivoFormatoXML += Texto; }
    void wTexto(const QString& Texto) { FArquivoFormatoXML += Texto.toUtf8(); }
    /// Grava o texto XML (ou o TXT) no arquivo; falso quando não consegue gravar.
    bool SalvarArquivo(const QString& CaminhoArquivo,
                       TpcnFormatoGravacao FormatoGravacao = TpcnFormatoGravacao::fgXML) const;

    const QByteArray& ArquivoFormatoXML() const { return FArquivoFormatoXML; }
    void SetArquivoFormatoXML(const QByteArray& Valor) { FArquivoFormatoXML = Valor; }
    const QByteArray& ArquivoFormatoTXT() const { return FArquivoFormatoTXT; }
    QStringList& LayoutArquivoTXT() { return FLayoutArquivoTXT; }
    QStringList& ListaDeAlertas() { return FListaDeAlertas; }
    const QStringList& ListaDeAlertas() const { return FListaDeAlertas; }
    TGeradorOpcoes& Opcoes() { return FOpcoes; }
    const QString& TagNivel() const { return FTagNivel; }
    const QString& IDNivel() const { return FIDNivel; }
    const QString& Prefixo() const { return FPrefixo; }
    void SetPrefixo(const QString& Valor) { FPrefixo = Valor; }
    /// Começos de grupo separados por "|" ("|infProt|det|"): esses grupos não mudam o caminho.
    void SetIgnorarTagNivel(const QString& Valor) { FIgnorarTagNivel = Valor; }
    /// Começos de grupo separados por "|": esses grupos voltam um nível a mais de identação.
    void SetIgnorarTagIdentacao(const QString& Valor) { FIgnorarTagIdentacao = Valor; }

private:
    void wLinha(const QByteArray& Texto);
    void MudarNivel(int Passo);
    void wCampoDocumento(const QString& ID, const QString& TAG, const QString& Descricao,
                         int Tamanho, const QString& Documento, int cPais, bool obrigatorio);

    QByteArray FArquivoFormatoXML;
    QByteArray FArquivoFormatoTXT;
    QStringList FLayoutArquivoTXT;
    QStringList FListaDeAlertas;
    QString FTagNivel;
    QString FIDNivel;
    TGeradorOpcoes FOpcoes;
    QString FPrefixo;
    QString FIgnorarTagNivel;
    QString FIgnorarTagIdentacao;
};
