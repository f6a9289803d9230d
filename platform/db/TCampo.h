// Um campo (coluna) de uma consulta: tipo, propriedades de exibição e valor da linha atual.
#pragma once

#include "platform/db/TTipoCampo.h"
#include "platform/util/Currency.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <optional>

class TConsulta;

/// Campo de uma TConsulta. Lê o valor da linha atual com conversão (AsString, AsInteger, ...;
/// nulo lê como vazio/zero) e, com a consulta em inserção ou edição, o altera (Definir).
/// As propriedades de exibição (rótulo, formatos, obrigatório, visível) são do programa e
/// continuam valendo quando a consulta é fechada e aberta de novo.
class TCampo
{
public:
    QString Nome() const { return FNome; }
    /// Coluna de origem na tabela (vazio para expressões).
    QString NomeOrigem() const { return FOrigem; }
    /// Tabela ou visão de origem (vazio para expressões).
    QString Tabela() const { return FTabela; }
    TTipoCampo Tipo() const { return FTipo; }
    /// Caracteres de um texto; 0 para os demais tipos.
    int Tamanho() const { return FTamanho; }
    /// Casas decimais de um Decimal.
    int Escala() const { return FEscala; }
    bool AceitaNulo() const { return FAceitaNulo; }
    int Indice() const { return FIndice; }

    /// Rótulo de exibição; o nome do campo quando não definido.
    QString Rotulo() const { return FRotulo.isEmpty() ? FNome : FRotulo; }
    void DefinirRotulo(const QString& Texto) { FRotulo = Texto; }
    QString FormatoExibicao() const { return FFormatoExibicao; }
    void DefinirFormatoExibicao(const QString& Formato) { FFormatoExibicao = Formato; }
    QString FormatoEdicao() const { return FFormatoEdicao; }
    void DefinirFormatoEdicao(const QString& Formato) { FFormatoEdicao = Formato; }
    QString MascaraEdicao() const { return FMascaraEdicao; }
    void DefinirMascaraEdicao(const QString& Mascara) { FMascaraEdicao = Mascara; }
    /// Obrigatório na gravação. Padrão: coluna NOT NULL da tabela de gravação sem valor padrão,
    /// que não seja identidade, calculada, auto-incremento nem chave inteira única.
    bool Obrigatorio() const;
    void DefinirObrigatorio(bool Sim) { FObrigatorio = Sim; }
    bool Visivel() const { return FVisivel; }
    void DefinirVisivel(bool Sim) { FVisivel = Sim; }
    bool SomenteLeitura() const { return FSomenteLeitura; }
    void DefinirSomenteLeitura(bool Sim) { FSomenteLeitura = Sim; }

    // Valor da linha atual.
    bool IsNull() const;
    /// Valor guardado: QString, int, qlonglong, Currency, double, QDate, QTime, QDateTime,
    /// bool ou QByteArray; QVariant inválido para nulo.
    QVariant Valor() const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsInt64() const;
    double AsDouble() const;
    Currency AsCurrency() const;
    QDate AsDate() const;
    QTime AsTime() const;
    QDateTime AsDateTime() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;
    /// Texto pelo formato de exibição.
    QString TextoExibicao() const;
    /// Texto de um valor qualquer deste campo pelo formato de exibição.
    QString TextoExibicao(const QVariant& Valor) const;

    /// Altera o valor na linha em edição ou inserção (converte para o tipo do campo).
    void Definir(const QVariant& Valor);
    void Definir(Currency Valor) { Definir(QVariant::fromValue(Valor)); }
    void Definir(const char* Texto) { Definir(QVariant(QString::fromUtf8(Texto))); }
    void Definir(const QByteArray& Bytes) { Definir(QVariant(Bytes)); }
    void Limpar() { Definir(QVariant()); }

private:
    friend class TConsulta;
    explicit TCampo(TConsulta* Consulta, const QString& Nome) : FConsulta(Consulta), FNome(Nome) {}

    TConsulta* FConsulta;
    QString FNome;
    QString FOrigem;
    QString FTabela;
    TTipoCampo FTipo = TTipoCampo::Desconhecido;
    int FTamanho = 0;
    int FEscala = 0;
    int FIndice = -1;
    bool FAceitaNulo = true;
    QString FRotulo;
    QString FFormatoExibicao;
    QString FFormatoEdicao;
    QString FMascaraEdicao;
    std::optional<bool> FObrigatorio;
    bool FVisivel = true;
    bool FSomenteLeitura = false;
};
