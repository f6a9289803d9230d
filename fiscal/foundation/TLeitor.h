// Leitor de XML em texto: recorta grupos pelas marcas e lê campos tipados do grupo atual.
#pragma once

#include "fiscal/foundation/ConversaoGeral.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

class QIODevice;

/// Lê XML como texto, sem montar árvore: rExtrai recorta o item-ésimo grupo de um nível,
/// rCampo lê um campo do grupo atual. O texto é UTF-8. Como no XML, comentários e instruções
/// de processamento não são lidos e o conteúdo de uma seção CDATA é texto (os grupos e os
/// campos vêm do texto já sem eles, com o CDATA escapado). Percorrer os itens de um nível em
/// ordem (item 1, 2, 3...) continua de onde o item anterior parou: a leitura é linear.
class TLeitor
{
public:
    TLeitor();
    TLeitor(const TLeitor&) = delete;
    TLeitor& operator=(const TLeitor&) = delete;

    /// Arquivo = as linhas do arquivo, cada uma terminada por CR LF. Lança quando não abre.
    bool CarregarArquivo(const QString& CaminhoArquivo);
    /// Arquivo = todo o resto do fluxo.
    bool CarregarArquivo(QIODevice& Stream);

    /// O item-ésimo (a partir de 1) grupo TagInicio...TagFim do texto do nível nivel - 1 (o
    /// nível 0 é o arquivo todo); guardado como nível nivel e como Grupo. Vazio quando não há.
    /// TagFim vazio é TagInicio. Busca com distinção de maiúsculas.
    QByteArray rExtrai(int nivel, const QString& TagInicio, const QString& TagFim = {},
                       int item = 1);
    /// Campo do grupo atual (busca sem distinção de maiúsculas); ausente dá vazio ou zero.
    /// Com TAGparada, o campo que vem depois dessa marca não é do grupo. tcBoolStr, tcStrOrig,
    /// tcNumStr e tcDe1 não são legíveis e lançam; data malformada lança EDIDuException.
    QVariant rCampo(TpcnTipoCampo Tipo, const QString& TAG, const QString& TAGparada = {});
    /// rCampo de "CNPJ" ou, quando vazio, de "CPF".
    QString rCampoCNPJCPF(const QString& TAGparada = {});
    /// Valor do atributo (aspas ou apóstrofos) no grupo atual; depois de Tag quando ela aparece.
    QVariant rAtributo(const QString& Atributo, const QString& Tag = {});
    /// Posição (a partir de 1) da última ocorrência; 0 quando não há.
    static int PosLast(const QString& SubStr, const QString& S);
    void GroupStore() { FGroup.append(FGrupo); }
    /// Grupo volta a ser o último guardado (retirado com ARemoveLast); sem guardados, o arquivo.
    void GroupRestore(bool ARemoveLast = true);

    /// O texto como foi dado.
    const QByteArray& Arquivo() const { return FArquivo; }
    void SetArquivo(const QByteArray& Valor);
    const QByteArray& Grupo() const { return FGrupo; }
    void SetGrupo(const QByteArray& Valor);
    bool FloatIsIntString() const { return FFloatIsIntString; }
    void SetFloatIsIntString(bool Valor) { FFloatIsIntString = Valor; }

private:
    /// Onde parou a busca do último item extraído de um nível: o item seguinte do mesmo grupo
    /// começa dali em vez de pular de novo os anteriores.
    struct TCursor
    {
        bool Valido = false;
        QByteArray Fim;
        int Item = 0;
        qsizetype Desde = 0;
    };

    QByteArray FArquivo;
    /// FArquivo sem comentários nem instruções e com o CDATA escapado: o texto lido.
    QByteArray FTexto;
    QList<TCursor> FCursores;
    QByteArray FGrupo;
    QList<QByteArray> FNivel;
    QList<QByteArray> FGroup;
    bool FFloatIsIntString = false;
};
