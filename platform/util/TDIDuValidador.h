// Validador de documentos das telas e do motor fiscal: CPF, CNPJ, inscrição estadual, GTIN
// e e-mail.
#pragma once

#include <QString>
#include <QtGlobal>

#include <stdexcept>

/// O tipo de documento que o validador confere.
enum class TDIDuValTipoDocto : quint8
{
    docCPF,
    docCNPJ,
    docInscEst, ///< Complemento é a UF
    docGTIN,
    docEmail
};

/// Documento recusado com RaiseExcept ligado; a mensagem é a de MsgErro.
class EDIDuValidador : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Confere e formata um documento do tipo escolhido, com as regras de Validadores.h e
/// InscricaoEstadual.h. Os caracteres de IgnorarChar são tirados do documento antes da
/// conferência (exceto no e-mail).
class TDIDuValidador
{
public:
    TDIDuValTipoDocto TipoDocto() const { return FTipoDocto; }
    void SetTipoDocto(TDIDuValTipoDocto Tipo) { FTipoDocto = Tipo; }
    QString Documento() const { return FDocumento; }
    void SetDocumento(const QString& Documento) { FDocumento = Documento; }
    /// A UF da inscrição estadual.
    QString Complemento() const { return FComplemento; }
    void SetComplemento(const QString& Complemento) { FComplemento = Complemento; }
    QString IgnorarChar() const { return FIgnorarChar; }
    void SetIgnorarChar(const QString& Caracteres) { FIgnorarChar = Caracteres; }
    /// Com PermiteVazio, um documento vazio é aceito.
    bool PermiteVazio() const { return FPermiteVazio; }
    void SetPermiteVazio(bool Permite) { FPermiteVazio = Permite; }
    /// Com RaiseExcept, Validar lança EDIDuValidador em vez de devolver falso.
    bool RaiseExcept() const { return FRaiseExcept; }
    void SetRaiseExcept(bool Lancar) { FRaiseExcept = Lancar; }

    /// Confere o documento; falso deixa o motivo em MsgErro.
    bool Validar();
    /// O motivo da última recusa; vazio depois de uma conferência aceita.
    QString MsgErro() const { return FMsgErro; }
    /// O documento com a máscara do tipo (CPF, CNPJ, inscrição da UF); GTIN e e-mail sem
    /// máscara.
    QString Formatar() const;

private:
    QString SemIgnorados() const;

    TDIDuValTipoDocto FTipoDocto = TDIDuValTipoDocto::docCPF;
    QString FDocumento;
    QString FComplemento;
    QString FIgnorarChar = QStringLiteral("./-");
    bool FPermiteVazio = false;
    bool FRaiseExcept = false;
    QString FMsgErro;
};
