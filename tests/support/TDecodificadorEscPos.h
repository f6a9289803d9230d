// Leitor de bytes ESC/POS para os testes: devolve o que a impressora faria, em marcas legíveis.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

/// Uma imagem que os bytes mandam imprimir ou gravar, ponto a ponto: uma linha de texto por
/// fileira, "1" preto e "0" branco.
struct TImagemEscPos
{
    QString Comando; ///< "ESC *", "GS ( L", "GS ( L NV" ou "FS q"
    int Largura = 0;
    int Altura = 0;
    QStringList Pontos;
};

/// Lê os bytes como uma impressora ESC/POS da Epson, pela referência pública dos comandos: o
/// texto sai como está (bytes acima de 127 como "{XX}"), LF como "\n", e cada comando como uma
/// marca entre colchetes ("[NEGRITO 1]", "[ALINHA centro]", "[CORTE TOTAL]", "[QR DADOS ...]").
/// As imagens vão para Imagens(); as fatias seguidas de ESC * formam uma só imagem.
class TDecodificadorEscPos
{
public:
    explicit TDecodificadorEscPos(const QByteArray& Bytes);

    const QString& Texto() const { return FTexto; }
    const QList<TImagemEscPos>& Imagens() const { return FImagens; }
    /// Só as marcas, uma por item, sem o texto.
    QStringList Marcas() const;

private:
    void Decodificar();
    void Esc();
    void Gs();
    void Fs();
    void Dle();
    void GraficosGs(qsizetype Tamanho);
    void CodigoDeBarras();
    void QrCode(qsizetype Tamanho);
    int Byte(qsizetype Deslocamento = 0) const;
    int LE2(qsizetype Deslocamento) const;
    /// Sem Quantos bytes a partir do comando: marca "TRUNCADO" e pula para o fim.
    bool Falta(qsizetype Quantos, const QString& Nome);
    /// O parâmetro de um byte de um comando de dois bytes, ou -1 quando falta.
    int Parametro(const QString& Nome);
    bool Tem(qsizetype Quantos) const { return FPos + Quantos <= FBytes.size(); }
    void Marca(const QString& Texto);
    void ImagemColunas(int Modo, int Largura, const QByteArray& Dados);

    QByteArray FBytes;
    qsizetype FPos = 0;
    QString FTexto;
    QList<TImagemEscPos> FImagens;
    bool FUltimaFoiColuna = false;
};
