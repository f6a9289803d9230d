// Formatação e conferência de um campo tipado, comum ao escritor tipado e ao gerador de texto.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"
#include "fiscal/foundation/DIDuXmlBase.h"

#include <QChar>
#include <QString>
#include <QVariant>

/// Texto de um campo pronto para ser escrito, com a marca de vazio e os limites de tamanho
/// (ajustados nos decimais: o separador conta). Os dois escritores de XML o usam.
struct TCampoXml
{
    enum class TFormato
    {
        Texto,
        TextoOriginal,
        NumeroTexto,
        Especial,
        Inteiro,
        Inteiro64,
        Data,
        DataCFe,
        DataHora,
        DataHoraCFe,
        Hora,
        HoraCFe,
        DataVencimento,
        Booleano,
        Decimal,
        SemTexto
    };

    /// Formato e casas decimais de cada tipo de campo dos dois escritores.
    struct TTipo
    {
        TFormato Formato;
        int Decimais;
    };
    static TTipo FormatoDe(TDIDuTipoCampo Tipo);
    static TTipo FormatoDe(TpcnTipoCampo Tipo);

    static inline const QString NenhumValor = QStringLiteral("Nenhum valor informado");
    static inline const QString TamanhoMenor =
        QStringLiteral("Tamanho menor que o mínimo permitido");
    static inline const QString TamanhoMaior =
        QStringLiteral("Tamanho maior que o máximo permitido");
    static inline const QString ConteudoInvalido = QStringLiteral("Conteúdo inválido");

    QString Texto;
    bool Vazio = false;
    /// Campo Especial que não é só de dígitos.
    bool SoDigitosFalhou = false;
    int Min = 0;
    int Max = 0;

    /// Decimais vale para o formato Decimal. Falha de conversão dá "0" nos inteiros e "0.00"
    /// nos decimais; nunca lança.
    static TCampoXml Formatar(TFormato Formato, int Decimais, const QVariant& Valor, int Min,
                              int Max, int Ocorrencias, QChar DecimalChar, bool SuprimirDecimais);
    /// Texto do alerta do campo (vazio quando não há): "Nenhum valor informado" num obrigatório
    /// vazio; "Tamanho menor..." a partir de MenorTamanhoAlertado caracteres; "Tamanho maior..."
    /// por cima; os dois últimos seguidos de " [valor]" quando o valor não é vazio.
    QString Alerta(const QVariant& Valor, int Ocorrencias, int MenorTamanhoAlertado) const;

    /// Linha de alerta no Formato: troca %TAGNIVEL% (só quando TagNivel é dado), %TAG%, %ID%,
    /// %MSG% e %DESCRICAO% (aparada), nessa ordem.
    static QString FormatarAlerta(QString Formato, const QString* TagNivel, const QString& ID,
                                  const QString& TAG, const QString& Descricao,
                                  const QString& Alerta);

    /// Documento de um campo CNPJ ou CPF, como os dois escritores o preparam.
    struct TDocumento
    {
        bool EhCNPJ = true;
        /// Dígitos, completados com zeros à esquerda quando pedido.
        QString Digitos;
        /// O conferidor de CNPJ ou CPF recusou o número.
        bool Recusado = false;
        /// O tamanho final não é 0, 11 nem 14.
        bool TamanhoInvalido = false;
    };
    /// Com 0 ou mais de 11 dígitos é CNPJ (completado a 14 com PreencheZeros, quando não tem 14
    /// e é obrigatório ou tem dígitos); senão CPF (completado a 11). Confere o número já
    /// completado (um CNPJ obrigatório vazio vira catorze zeros e é recusado); vazio não confere.
    static TDocumento PrepararCNPJCPF(const QString& CNPJCPF, bool obrigatorio, bool PreencheZeros);
};
