// Textos dos documentos impressos.
#include "printing/base/FormatacaoDANFE.h"

#include "printing/base/TVinculoDANFE.h"

#include "platform/util/Formatos.h"

#include <QStringList>

#include <cmath>

QString FormatarMascara(double Valor, const QString& Mascara)
{
    const QString M = Mascara.isEmpty() ? QStringLiteral(",0.00") : Mascara;
    // The mask is split into a literal prefix, a body made of "#0,." and a literal suffix: "R$
    // ,0.00" gives prefix "R$ ", body ",0.00", Inteira ",0", Fracao "00", so MinInteiros 1,
    // MinCasas 2, MaxCasas 2.
    qsizetype Inicio = 0;
    while (Inicio < M.size() && !QStringLiteral("#0,.").contains(M[Inicio]))
        ++Inicio;
    const QString Prefixo = M.left(Inicio);
    qsizetype Fim = Inicio;
    while (Fim < M.size() && QStringLiteral("#0,.").contains(M[Fim]))
        ++Fim;
    const QString Sufixo = M.mid(Fim);
    const QString Corpo = M.mid(Inicio, Fim - Inicio);
    const qsizetype Ponto = Corpo.indexOf('.');
    const QString Inteira = Ponto < 0 ? Corpo : Corpo.left(Ponto);
    const QString Fracao = Ponto < 0 ? QString() : Corpo.mid(Ponto + 1);
    const bool Milhar = Inteira.contains(',');
    const int MinInteiros = int(Inteira.count('0'));
    const int MinCasas = int(Fracao.count('0'));
    const int MaxCasas = MinCasas + int(Fracao.count('#'));

    // Arredonda na última casa, metade para longe do zero, com o valor em texto decimal exato
    // até 15 algarismos (evita 2,675 virar 2,67).
    const double Escala = std::pow(10.0, MaxCasas);
    const double Absoluto = std::fabs(Valor);
    // Trace for 2.675 with two places: the product is about 267.4999999, which prints as
    // "267.500000"; adding 0.5 and flooring gives 268, so the result is "2,68".
    const double Arredondado =
        std::floor(std::stod(QString::number(Absoluto * Escala, 'f', 6).toStdString()) + 0.5);
    QString Digitos = QString::number(Arredondado, 'f', 0);
    // Zeros are added on the left so at least one integer digit remains: 0.05 at two places gives
    // "5", then "005", which splits into "0" and "05".
    if (Digitos.size() <= MaxCasas)
        Digitos = QString(MaxCasas - Digitos.size() + 1, '0') + Digitos;
    QString Inteiros = Digitos.left(Digitos.size() - MaxCasas);
    QString Casas = Digitos.right(MaxCasas);
    // Trailing zeros are dropped only down to the count of '0's: mask "0.0#" with 1.50 gives
    // "150", then Casas "50" becomes "5", so the result is "1,5".
    while (Casas.size() > MinCasas && Casas.endsWith('0'))
        Casas.chop(1);
    while (Inteiros.size() > 1 && Inteiros.startsWith('0'))
        Inteiros.remove(0, 1);
    // With no '0' in the integer part ("#.00"), the value 0.5 prints as ",50".
    if (Inteiros == "0" && MinInteiros == 0)
        Inteiros.clear();
    if (Inteiros.size() < MinInteiros)
        Inteiros = QString(MinInteiros - Inteiros.size(), '0') + Inteiros;
    // Dots are inserted from the right every three digits: "1234567" becomes "1234.567", then
    // "1.234.567".
    if (Milhar)
        for (qsizetype I = Inteiros.size() - 3; I > 0; I -= 3)
            Inteiros.insert(I, '.');
    QString Texto = Inteiros;
    if (!Casas.isEmpty())
        Texto += ',' + Casas;
    // The sign is tested on the rounded value, so -0.001 with ",0.00" prints "0,00", not "-0,00".
    if (Valor < 0 && Arredondado != 0)
        Texto.prepend('-');
    return Prefixo + Texto + Sufixo;
}

QString MascaraCasas(int Casas)
{
    // For example, 3 gives ",0.000".
    return Casas < 1 ? QStringLiteral("0") : QStringLiteral(",0.") + QString(Casas, '0');
}

QString Dinheiro(double Valor)
{
    return FormatarMascara(Valor, QStringLiteral(",0.00"));
}

QString DataHoraDANFE(const QDateTime& Momento)
{
    return Momento.isValid() ? FormatarDataHora(Momento) : QString();
}

QString Zeros(qint64 Valor, int Largura)
{
    // rightJustified does not truncate, so a number longer than Largura is kept whole.
    return QString::number(Valor).rightJustified(Largura, '0');
}

QString Digitos(const QString& Texto)
{
    QString R;
    for (QChar C : Texto)
        if (C >= '0' && C <= '9')
            R += C;
    return R;
}

QString Aparar(const QString& Texto)
{
    qsizetype Ini = 0, Fim = Texto.size();
    // Any code at or below 32 counts as a blank, so tabs, CR, LF and other control characters are
    // stripped along with spaces.
    while (Ini < Fim && Texto[Ini].unicode() <= 32)
        ++Ini;
    while (Fim > Ini && Texto[Fim - 1].unicode() <= 32)
        --Fim;
    return Texto.mid(Ini, Fim - Ini);
}

QString Dado(const QString& Texto)
{
    QString Limpo = Texto;
    for (QChar& C : Limpo)
        if ((C.unicode() < 32 && C != '\n' && C != '\r') || C == InicioDado || C == FimDado ||
            C.unicode() == 127)
            C = ' ';
    return InicioDado + Limpo + FimDado;
}

int Largura(const QString& Texto)
{
    return int(Texto.size() - Texto.count(InicioDado) - Texto.count(FimDado));
}

QString Cortar(const QString& Texto, int N)
{
    QString R;
    int Vistos = 0;
    for (QChar C : Texto) {
        const bool Marca = C == InicioDado || C == FimDado;
        // Markers are copied even after N visible characters, until the next visible one. With
        // "⟨abc⟩" (⟨ and ⟩ standing for the markers), N=3 keeps both markers, while N=2 gives
        // "⟨ab" without the closing one.
        if (!Marca && Vistos >= N)
            break;
        R += C;
        if (!Marca)
            ++Vistos;
    }
    return R;
}

QString QuebrarLinhas(const QString& Texto, int Colunas)
{
    if (Colunas <= 0)
        return Texto;
    QString Normal = Texto;
    // CRLF is replaced before lone CR, otherwise each CRLF would become two line breaks.
    Normal.replace("\r\n", "\n").replace('\r', '\n');
    QStringList Saida;
    for (const QString& Paragrafo : Normal.split('\n')) {
        QString Linha;
        for (QString Palavra : Paragrafo.split(' ')) {
            if (Linha.isEmpty() && Largura(Palavra) <= Colunas) {
                Linha = Palavra;
                continue;
            }
            if (!Linha.isEmpty() && Largura(Linha) + 1 + Largura(Palavra) <= Colunas) {
                Linha += ' ' + Palavra;
                continue;
            }
            // A word that does not fit ends the current line; if the word is wider than the whole
            // line, it is cut into chunks of Colunas visible characters.
            if (!Linha.isEmpty())
                Saida << Linha;
            while (Largura(Palavra) > Colunas) {
                const QString Parte = Cortar(Palavra, Colunas);
                Saida << Parte;
                // Parte.size() counts the markers that Cortar copied, so they are removed from the
                // word along with the visible characters.
                Palavra.remove(0, Parte.size());
            }
            Linha = Palavra;
        }
        // The last line of each paragraph is always added, even when empty, so blank paragraphs
        // stay as blank lines.
        Saida << Linha;
    }
    return Saida.join("\r\n");
}

QString PadRight(const QString& Texto, int Tamanho)
{
    const QString T = Cortar(Texto, Tamanho);
    // Cortar limits the visible width to Tamanho, so the padding count is never negative.
    return T + QString(Tamanho - Largura(T), ' ');
}

QString PadLeft(const QString& Texto, int Tamanho)
{
    const QString T = Cortar(Texto, Tamanho);
    return QString(Tamanho - Largura(T), ' ') + T;
}

QString Centralizar(const QString& Texto, int Tamanho, QChar Preenchimento)
{
    if (Largura(Texto) >= Tamanho)
        return Cortar(Texto, Tamanho);
    // The odd extra space goes on the right: "ab" in 5 gives " ab  ".
    const int Antes = (Tamanho - Largura(Texto)) / 2;
    const QString T = QString(Antes, Preenchimento) + Texto;
    return T + QString(Tamanho - Largura(T), Preenchimento);
}

QString Espalhar(const QString& Texto, int Tamanho)
{
    // Só os "|" fora dos dados da nota separam colunas.
    auto Separadores = [](const QString& T) {
        int N = 0;
        bool Dentro = false;
        for (QChar C : T) {
            if (C == InicioDado || C == FimDado)
                Dentro = C == InicioDado;
            else if (C == '|' && !Dentro)
                ++N;
        }
        return N;
    };
    QString T = Cortar(Texto, Tamanho);
    // Text with no separators is only padded on the right.
    if (Separadores(T) == 0)
        return T + QString(Tamanho - Largura(T), ' ');
    T = T.trimmed();
    const int Total = Separadores(T);
    // The Total bars are replaced by blanks, so their width adds to the free space. "A|B" in 6
    // gives Livre 4, which yields "A    B". "A|B|C" in 8 gives Brancos 2 and Resto 1, which yields
    // "A  B   C".
    const int Livre = Tamanho + Total - Largura(T);
    const int Brancos = Livre / Total;
    const int Resto = Livre - Total * Brancos;
    QString R;
    int Visto = 0;
    bool Dentro = false;
    for (QChar C : T) {
        if (C == InicioDado || C == FimDado)
            Dentro = C == InicioDado;
        if (C != '|' || Dentro) {
            R += C;
            continue;
        }
        ++Visto;
        // Os últimos Resto separadores levam um branco a mais.
        R += QString(std::max(0, Brancos + (Visto > Total - Resto ? 1 : 0)), ' ');
    }
    return R;
}

QString FormatarFone(const QString& Fone)
{
    const QString D = Digitos(Fone);
    // The case is chosen by digit count: "11 93333-4444" has 11 digits and gives "(11)93333-4444".
    switch (D.size()) {
    case 8:
        return D.left(4) + '-' + D.mid(4);
    case 9:
        return D.left(5) + '-' + D.mid(5);
    case 10:
        return '(' + D.left(2) + ')' + D.mid(2, 4) + '-' + D.mid(6);
    case 11:
        return '(' + D.left(2) + ')' + D.mid(2, 5) + '-' + D.mid(7);
    default:
        return Fone;
    }
}

QString FormatarCEP(int CEP)
{
    // 1310100 is padded to "01310100" and gives "01310-100".
    const QString D = Zeros(CEP, 8);
    return D.left(5) + '-' + D.mid(5);
}

TLinhasRotuladas LinhasEvento(const TEventoDANFE& Evento, QString (*Texto)(const QString&))
{
    // Only text fields pass through Texto; numbers and dates are formatted here.
    return {
        {QStringLiteral("Evento:"), Texto(Evento.TipoEvento)},
        {QStringLiteral("Descrição:"), Texto(Evento.DescEvento)},
        {QStringLiteral("Orgão:"), QString::number(Evento.cOrgao)},
        {QStringLiteral("Ambiente:"), Evento.RettpAmb == TpcnTipoAmbiente::taProducao
                                          ? QStringLiteral("PRODUCAO")
                                          : QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL")},
        {QStringLiteral("Emissão:"), DataHoraDANFE(Evento.dhEvento)},
        {QStringLiteral("Sequencia:"), QString::number(Evento.nSeqEvento)},
        {QStringLiteral("Versão:"), Texto(Evento.versaoEvento)},
        {QStringLiteral("Status:"), Texto(Evento.RetxMotivo)},
        {QStringLiteral("Protocolo:"), Texto(Evento.RetnProt)},
        {QStringLiteral("Registro:"), DataHoraDANFE(Evento.RetdhRegEvento)},
    };
}

TLinhasRotuladas LinhasInutilizacao(const TInutilizacaoDANFE& R, QString (*Texto)(const QString&))
{
    return {
        {QStringLiteral("ÓRGÃO:"), QString::number(R.cUF)},
        {QStringLiteral("AMBIENTE:"), R.tpAmb == TpcnTipoAmbiente::taProducao
                                          ? QStringLiteral("PRODUÇÃO")
                                          : QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL")},
        {QStringLiteral("ANO:"), QString::number(R.ano)},
        {QStringLiteral("MODELO:"), QString::number(R.Modelo)},
        {QStringLiteral("SERIE:"), QString::number(R.Serie)},
        {QStringLiteral("NUM. INUTILIZADA:"),
         QString::number(R.nNFIni) + " a " + QString::number(R.nNFFin)},
        {QStringLiteral("STATUS:"), QString::number(R.cStat) + " - " + Texto(R.xMotivo)},
        {QStringLiteral("NÚM. PROTOCOLO:"), Texto(R.nProt) + ' ' + DataHoraDANFE(R.dhRecbto)},
    };
}
